#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace Corvane::Utils {

// A fixed-size 2D container of cells that also converts between cells and world positions.
// Cell (x, y) sits at origin + (x, y) * cellSize; the origin is the centre of cell (0, 0).
// Built only through Create, so the elements may keep a weak reference to their grid.
template <class T>
class GridSystem : public std::enable_shared_from_this<GridSystem<T>> {
    struct Key {};

public:
    using Factory = std::function<std::unique_ptr<T>(GridSystem<T>&, int, int)>;

    // Fills the grid by calling createGridObject column by column: x outer, y inner, both from 0.
    static std::shared_ptr<GridSystem> Create(int width, int height, float cellSize, Engine::Vector3 originPosition,
                                              const Factory& createGridObject) {
        auto grid = std::make_shared<GridSystem>(Key{}, width, height, cellSize, originPosition);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) grid->gridObjectArray[grid->Index(x, y)] = createGridObject(*grid, x, y);
        return grid;
    }

    GridSystem(Key, int width, int height, float cellSize, Engine::Vector3 originPosition)
        : width(width), height(height), cellSize(cellSize), originPosition(originPosition),
          gridObjectArray(static_cast<size_t>(width > 0 && height > 0 ? width * height : 0)) {}
    GridSystem(const GridSystem&) = delete;
    GridSystem& operator=(const GridSystem&) = delete;

    Engine::Vector3 GetOrigin() const { return originPosition; }

    // No range check: any cell coordinates, also outside the grid, give a position.
    Engine::Vector3 GetWorldPosition(int x, int y) const {
        return {originPosition.x + cellSize * static_cast<float>(x), originPosition.y + cellSize * static_cast<float>(y),
                originPosition.z};
    }

    // Unclamped: a point off the grid gives coordinates off the grid. z is ignored.
    void GetXY(Engine::Vector3 worldPosition, int& x, int& y) const {
        x = static_cast<int>(std::floor((worldPosition.x - (originPosition.x - cellSize / 2)) / cellSize));
        y = static_cast<int>(std::floor((worldPosition.y - (originPosition.y - cellSize / 2)) / cellSize));
    }

    // The element at (x, y), or nullptr outside the grid.
    T* GetGridObject(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
        return gridObjectArray[Index(x, y)].get();
    }

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    float GetCellSize() const { return cellSize; }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(x) * static_cast<size_t>(height) + static_cast<size_t>(y); }

    int width;
    int height;
    float cellSize;
    Engine::Vector3 originPosition;
    std::vector<std::unique_ptr<T>> gridObjectArray;  // [x, y] stored column by column
};

}  // namespace Corvane::Utils
