// addon_assets ROOT: writes the craft's meshes and lamp textures into a simulator root
// folder, as Meshes/Corvane.msh, Meshes/Tessil.msh and Textures/KRV_Strobe_*.dds.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "craft_meshes.h"
#include "strobe_texture.h"

namespace fs = std::filesystem;

namespace {

const int TEXTURE_SIZE = 64;  // [pixels], square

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

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: addon_assets ROOT\n");
        return 2;
    }
    try {
        fs::path root = argv[1];
        WriteFile(root / "Meshes" / "Corvane.msh", MeshText(addon_assets::CorvaneMesh()));
        WriteFile(root / "Meshes" / "Tessil.msh", MeshText(addon_assets::TessilMesh()));
        for (const addon_assets::StrobeColour &c : addon_assets::STROBE_COLOURS) {
            std::vector<std::uint8_t> dds = addon_assets::StrobeTexture(c, TEXTURE_SIZE);
            WriteFile(root / "Textures" / (std::string(c.name) + ".dds"), std::string(dds.begin(), dds.end()));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "addon_assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
