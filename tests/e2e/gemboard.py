"""Board helpers shared by the gem-mode e2e scripts: groups on a --state board and tap pixels."""


def group(cells, x, y):
    """The cells of the same-kind group at (x, y), connected orthogonally; cells[y][x], y up."""
    kind = cells[y][x]
    h, w = len(cells), len(cells[0])
    seen, todo = {(x, y)}, [(x, y)]
    while todo:
        a, b = todo.pop()
        for dx, dy in ((0, 1), (1, 0), (0, -1), (-1, 0)):
            n = (a + dx, b + dy)
            if 0 <= n[0] < w and 0 <= n[1] < h and n not in seen and cells[n[1]][n[0]] == kind:
                seen.add(n)
                todo.append(n)
    return seen


def pixel(board, x, y):
    """The window pixel of cell (x, y) of a --state board section."""
    ox, oy = board["originScreen"]
    c = board["cellScreen"]
    return round(ox + x * c), round(oy - y * c)
