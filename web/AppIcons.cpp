// Draws the page's icons with the game's art code (scripts/web runs it at build time):
//   glimmerloom-icons OUT
// writes icon-16/32/192/512.png, icon-maskable-512.png, apple-touch-icon.png and favicon.ico.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "content/ArtKit.h"
#include "platform/sdl/ImageIO.h"

namespace {

// Renders a fixed set of PNG icons into the given folder, then packs the two smallest into one
// favicon. The favicon is built from the saved files, read back as raw bytes, so the PNGs have to
// be written first. The first failure ends the run with 1, and a wrong argument count gives 2.
std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Low byte first, whatever the machine's byte order: 0x1234 goes out as 34 12.
void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// An .ico file holding PNG pictures (every browser reads those).
bool WriteIco(const std::string& path, const std::vector<std::pair<int, std::vector<char>>>& pngs) {
    std::string out;
    Put16(out, 0);
    Put16(out, 1);  // an icon
    Put16(out, static_cast<unsigned>(pngs.size()));
    // Picture data starts after the 6-byte header and one 16-byte entry per picture: with two
    // pictures, at 38.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(pngs.size());
    for (const auto& [size, png] : pngs) {
        // Width and height have one byte each, and 0 stands for 256.
        out += static_cast<char>(size >= 256 ? 0 : size);
        out += static_cast<char>(size >= 256 ? 0 : size);
        out += '\0';  // no palette
        out += '\0';
        Put16(out, 1);   // colour planes
        Put16(out, 32);  // bits per pixel
        Put32(out, static_cast<uint32_t>(png.size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(png.size());
    }
    // Must follow the order of the entries, as their offsets were added up that way.
    for (const auto& [size, png] : pngs) out.append(png.begin(), png.end());
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // False if opening or writing failed.
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: glimmerloom-icons OUT\n";
        return 2;
    }
    std::string out = argv[1];
    struct Icon {
        const char* name;
        int size;
        bool fullBleed;
    };
    const Icon icons[] = {{"icon-16.png", 16, false},  {"icon-32.png", 32, false},
                          {"icon-192.png", 192, false}, {"icon-512.png", 512, false},
                          {"icon-maskable-512.png", 512, true}, {"apple-touch-icon.png", 180, true}};
    for (const Icon& icon : icons) {
        if (!Engine::SavePng(Corvane::ArtKit::AppIcon(icon.size, icon.fullBleed), out + "/" + icon.name)) return 1;
    }
    if (!WriteIco(out + "/favicon.ico", {{16, ReadFile(out + "/icon-16.png")}, {32, ReadFile(out + "/icon-32.png")}})) {
        std::cerr << "cannot write " << out << "/favicon.ico\n";
        return 1;
    }
    return 0;
}
