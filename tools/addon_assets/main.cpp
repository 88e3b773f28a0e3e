// addon_assets ROOT: writes the craft's meshes, their skins and the lamp textures into a
// simulator root folder: Meshes/Corvane.msh, Meshes/Tessil.msh, the skins the meshes name
// and Textures/KRV_Strobe_*.dds.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "craft_meshes.h"
#include "skins.h"
#include "strobe_texture.h"

namespace fs = std::filesystem;

namespace {

const int STROBE_SIZE = 64;  // [pixels], square

// Written beside the target and renamed over it, so that a failed run leaves no half file.
void WriteFile(const fs::path &path, const std::string &bytes) {
    fs::create_directories(path.parent_path());
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out.write(bytes.data(), (std::streamsize)bytes.size());
        if (!out.flush()) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

std::string MeshText(const addon_assets::Mesh &mesh) {
    std::ostringstream out;
    addon_assets::WriteMesh(out, mesh);
    return out.str();
}

std::string Bytes(const std::vector<std::uint8_t> &b) { return std::string(b.begin(), b.end()); }

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: addon_assets ROOT\n");
        return 2;
    }
    try {
        using namespace addon_assets;
        fs::path root = argv[1];
        WriteFile(root / "Meshes" / "Corvane.msh", MeshText(CorvaneMesh()));
        WriteFile(root / "Meshes" / "Tessil.msh", MeshText(TessilMesh()));
        for (const auto &skins : {CorvaneSkins(), TessilSkins()})
            for (const Skin &s : skins) WriteFile(root / "Textures" / s.file, Bytes(CompressedDds(s.paint(), s.format)));
        for (const StrobeColour &c : STROBE_COLOURS)
            WriteFile(root / "Textures" / (std::string(c.name) + ".dds"), Bytes(UncompressedDds(StrobeImage(c, STROBE_SIZE))));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "addon_assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
