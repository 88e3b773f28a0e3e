// How the bench finds and reads an add-on's files as the simulator does on Windows: names
// with '\' and letters in any case, names that would leave the root, and the class file's
// items that the simulator applies after the module's set-up (BaseClass chains, the
// collision hull, the dock and attachment lists, and the rest).
#include <cmath>

#include "bench_fixture.h"
#include "vesselbench/error.h"

namespace {

using Texts = std::vector<std::string>;

std::string Replaced(std::string text, const std::string &from, const std::string &to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A mesh of one triangle that names one texture.
const char HULL_MESH[] = "MSHX1\nGROUPS 1\nTEXTURE 1\nGEOM 3 1\n0 0 1 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n0 1 2\n"
                         "MATERIALS 0\nTEXTURES 1\nSKINS\\hull.dds\n";
const char EMPTY_MESH[] = "MSHX1\nGROUPS 0\nMATERIALS 0\nTEXTURES 0\n";
const char DDS[] = "DDS \x7c";

// The Casing module, its files spelt otherwise than it and its class file name them.
void StockLikeTree(const TempDir &root, const std::string &class_file) {
    root.Write("config/casing.CFG", class_file);
    root.Link("modules/casing.so", std::string(VB_FIXTURE_ROOT) + "/Modules/Casing.so");
    root.Write("meshes/parts/HULL.MSH", HULL_MESH);
    root.Write("meshes/parts/empty.msh", EMPTY_MESH);
    root.Write("textures/Skins/Hull.DDS", DDS);
    root.Write("textures/Skins/flame.dds", DDS);
}

// What the module asked of the simulator's mesh store, as "name -> handle".
Texts MeshLoads(const vbench::MemoryJournal &journal) {
    Texts out;
    for (const vbench::CallRecord &r : journal.records)
        if (r.fn == "oapiLoadMeshGlobal") out.push_back(r.args + " -> " + r.ret);
    return out;
}

// Windows spelling throughout: the scenario's class, the module's, the meshes' and the
// textures' names all differ in case from the files, and name folders with '\'.
TEST(RootFileNames, AreFoundInAnyLetterCase) {
    TempDir root;
    StockLikeTree(root, "ClassName = Casing\nModule = CASING\nMeshName = Parts\\hull\n");
    vbench::MemoryJournal journal;
    vbench::Simulation sim(root.path());
    sim.AddJournal(&journal);
    sim.SetInterface(vbench::Interface::Current);  // Casing exports only ovcInit and ovcExit
    sim.LoadScenario(ScenarioOf("S:CASING\nEND\n"));
    const vbench::VesselState &s = sim.vessel("S");
    EXPECT_EQ(s.module, "CASING");
    // one copy per name compared ignoring case; a mesh without groups is not found
    EXPECT_EQ(MeshLoads(journal), (Texts{R"(["PARTS\\Hull"] -> "mesh:PARTS\\Hull")",
                                         R"(["parts\\hull"] -> "mesh:PARTS\\Hull")", R"(["Parts\\Empty"] -> null)"}));
    ASSERT_EQ(s.meshes.size(), 4u);
    EXPECT_TRUE(s.meshes[0].loaded);
    EXPECT_FALSE(s.meshes[2].loaded);
    EXPECT_EQ(s.meshes[3].file, root / "meshes/parts/HULL.MSH") << "MeshName is found the same way";
    EXPECT_EQ(WithoutMeshFindings(sim.warnings()),
              Texts{root / "meshes/parts/empty.msh" + ": the mesh has no groups, which the simulator counts as Mesh "
                                                      "not found: oapiLoadMeshGlobal(\"Parts\\Empty\") gives a null handle"})
        << "the textures the mesh and the module name are found";
}

// Where a folder holds names that differ only in case, which was taken is told, once.
TEST(RootFileNames, NamesThatDifferOnlyInCaseAreTold) {
    TempDir root;
    StockLikeTree(root, "ClassName = Casing\nModule = CASING\nMeshName = Parts\\hull\n");
    root.Write("meshes/parts/Hull.msh", HULL_MESH);
    vbench::Simulation sim(root.path());
    sim.SetInterface(vbench::Interface::Current);  // Casing exports only ovcInit and ovcExit
    sim.CreateVessel("S", "Casing");
    const vbench::VesselState &s = sim.vessel("S");
    EXPECT_EQ(s.meshes[0].file, root / "meshes/parts/Hull.msh") << "spelt as asked";
    EXPECT_EQ(s.meshes[3].file, root / "meshes/parts/HULL.MSH") << "else the first in byte order";
    const std::string told = root / "meshes/parts" + ": names that differ only in letter case (HULL.MSH, Hull.msh), of "
                                                     "which Windows holds one: the bench takes the one spelt as asked, "
                                                     "else HULL.MSH";
    Texts warnings = WithoutMeshFindings(sim.warnings());
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), told), 1) << testing::PrintToString(warnings);
}

// A name that would leave the root is refused and nothing outside is read: the files beside
// the root would change the vessel if they were.
TEST(RootFileNames, ANameThatLeavesTheRootIsRefused) {
    struct Case {
        const char *item;
        const char *said;  // in the error, or else in a warning
        bool ends;         // the session ends
    };
    const Case cases[] = {
        {"BaseClass = ..\\..\\Outside", "Crate.cfg:2: BaseClass \"..\\..\\Outside\" leaves the root folder", true},
        {"MeshName = ..\\Outside", "mesh name \"..\\Outside\" leaves the root folder: refused", true},
        {"CollisionHull = ..\\..\\Outside", "Crate.cfg:2: CollisionHull \"..\\..\\Outside\" leaves the root folder", false},
        {"CollisionHull = \\Outside", "Crate.cfg:2: CollisionHull \"\\Outside\" leaves the root folder", false},
        {"MeshName = C:\\Outside", "mesh name \"C:\\Outside\" leaves the root folder", true},
    };
    for (const Case &c : cases) {
        TempDir top;
        top.Write("Outside.cfg", "Size = 99\n");
        top.Write("Outside.dat", "3\n0 -9 0\n1 -9 0\n0 -9 1\n");
        top.Write("Outside.msh", HULL_MESH);
        top.Write("root/Config/Crate.cfg", std::string("ClassName = Crate\n") + c.item + "\n");
        vbench::Simulation sim(top / "root");
        std::string said;
        try {
            sim.CreateVessel("C", "Crate");
            EXPECT_FALSE(c.ends) << c.item;
            EXPECT_EQ(sim.vessel("C").size, 10) << c.item;
            EXPECT_EQ(sim.vessel("C").touchdown[0].pos.y, -2) << c.item;
        } catch (const vbench::BenchError &e) {
            EXPECT_TRUE(c.ends) << c.item;
            said = e.what();
            EXPECT_EQ(said.find('\n'), std::string::npos) << said;
        }
        for (const std::string &w : sim.warnings()) said += "\n" + w;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.item << ":" << said;
    }
}

// BaseClass files are read first, the farthest first, so the nearer file's items win.
TEST(ClassFileBase, IsReadFirstAndRecursively) {
    TempDir root;
    root.Write("Config/Crate.cfg", "ClassName = Crate\nBaseClass = Vessels\\box\nSize = 1\n");
    root.Write("Config/Vessels/Box.cfg", "BaseClass = CARGO\nSize = 2\nMass = 20\nPropellantResource1 = 5\n");
    root.Write("Config/Cargo.cfg", "Mass = 30\nInertia = 1 2 3\nClipRadius = 4\n");
    vbench::Simulation sim(root.path());
    sim.CreateVessel("C", "Crate");
    const vbench::VesselState &s = sim.vessel("C");
    EXPECT_EQ(s.size, 1);
    EXPECT_EQ(s.empty_mass, 20);
    EXPECT_EQ(s.pmi.y, 2);
    EXPECT_EQ(s.clip_radius, 4);
    ASSERT_EQ(s.tanks.size(), 1u);
}

TEST(ClassFileBase, ACycleOrAMissingFileEndsTheSessionNamingTheFiles) {
    const struct {
        Texts files;  // name, text, name, text...
        std::string said;
    } cases[] = {
        {{"Crate", "BaseClass = Box\n", "Box", "BaseClass = crate\n"},
         "ROOT/Config/Box.cfg:1: BaseClass crate makes a cycle, which the simulator would read without end: "
         "ROOT/Config/Crate.cfg -> ROOT/Config/Box.cfg -> ROOT/Config/Crate.cfg"},
        {{"Crate", "; itself\nBaseClass = CRATE\n"},
         "ROOT/Config/Crate.cfg:2: BaseClass CRATE makes a cycle, which the simulator would read without end: "
         "ROOT/Config/Crate.cfg -> ROOT/Config/Crate.cfg"},
        {{"Crate", "BaseClass = Box\n", "Box", "Mass = 1\nBaseClass = Nowhere\n"},
         "ROOT/Config/Box.cfg:2: BaseClass Nowhere: there is no file ROOT/Config/Nowhere.cfg"},
    };
    for (const auto &c : cases) {
        TempDir root;
        for (size_t i = 0; i < c.files.size(); i += 2) root.Write("Config/" + c.files[i] + ".cfg", c.files[i + 1]);
        vbench::Simulation sim(root.path());
        try {
            sim.CreateVessel("C", "Crate");
            ADD_FAILURE() << c.said;
        } catch (const vbench::BenchError &e) {
            EXPECT_EQ(e.what(), Replaced(c.said, "ROOT", root.path()));
        }
    }
}

// The hull's points take the vessel's friction as the module's set-up left it (Casing: 0.2
// along, 0.3 sideways); a file the simulator ignores leaves the touchdown points as they were.
TEST(ClassFileCollisionHull, IsReadOrIgnoredWithAWarning) {
    const struct {
        const char *name;
        const char *file;  // null: none
        size_t points;     // 0: ignored
        std::string said;  // the warning: file and line
    } cases[] = {
        {"Good", "3 ; points\n0 -1 1\n-1 -1 -1 2e5\n1 -1 -1 2e5 3e4 0.7 0.8 9\n", 3, ""},
        {"SixNumbers", "4\n0 -1 0 1e5 1e2 0.2\n1 -1 0 1e5 1e2 0.2\n0 -1 1 1e5 1e2 0.2\n0 1 0 1e5 1e2 0.2\n", 4, ""},
        {"ShortLine", "3\n0 -1 1\n-1 -1\n1 -1 -1\n", 0,
         "ROOT/Config/Vessels/Hull.dat:3: a point takes x y z and up to four more numbers, not \"-1 -1\""},
        {"TooFewPoints", "2\n0 0 0\n1 1 1\n", 0,
         "ROOT/Config/Vessels/Hull.dat:1: the first line gives the number of points, 3 or more, not \"2\""},
        {"NoCount", "points\n0 0 0\n", 0,
         "ROOT/Config/Vessels/Hull.dat:1: the first line gives the number of points, 3 or more, not \"points\""},
        {"EndsEarly", "4\n0 0 0\n1 1 1\n2 2 2\n", 0, "ROOT/Config/Vessels/Hull.dat:4: the file ends after 3 of 4 points"},
        {"NoText", "3\n\x01\xff\xfe\n", 0,
         "ROOT/Config/Vessels/Hull.dat:2: binary data (control character 0x01), not a text file"},
        {"Missing", nullptr, 0, "ROOT/config/vessels/hull.dat: no such file"},  // as asked
    };
    for (const auto &c : cases) {
        TempDir root;
        StockLikeTree(root, "ClassName = Casing\nModule = Casing\nCollisionHull = VESSELS\\hull\n");
        root.MakeFolder("config/vessels");
        if (c.file) root.Write("config/vessels/Hull.dat", c.file);
        vbench::Simulation sim(root.path());
        sim.SetInterface(vbench::Interface::Current);  // Casing exports only ovcInit and ovcExit
        sim.CreateVessel("S", "Casing");
        const vbench::VesselState &s = sim.vessel("S");
        std::string warnings;
        for (const std::string &w : sim.warnings()) warnings += w + "\n";
        if (c.points == 0) {
            ASSERT_EQ(s.touchdown.size(), 3u) << c.name;
            EXPECT_EQ(s.touchdown[0].pos.z, 10) << c.name;
            const std::string said = Replaced(Replaced(c.said, "ROOT/Config/Vessels", root / "config/vessels"), "ROOT",
                                              root.path());
            EXPECT_NE(warnings.find(said + ": the simulator ignores the collision hull (CollisionHull = VESSELS\\hull of " +
                                    root / "config/casing.CFG:3)"),
                      std::string::npos)
                << c.name << ": " << warnings;
            continue;
        }
        EXPECT_EQ(warnings.find("collision"), std::string::npos) << c.name << ": " << warnings;
        ASSERT_EQ(s.touchdown.size(), c.points) << c.name;
        if (std::string(c.name) != "Good") continue;
        EXPECT_EQ(s.touchdown[0].stiffness, 1e6);
        EXPECT_EQ(s.touchdown[0].damping, 1e5);
        EXPECT_EQ(s.touchdown[0].mu_lng, 0.2);
        EXPECT_EQ(s.touchdown[0].mu, 0.3);
        EXPECT_EQ(s.touchdown[1].stiffness, 2e5);
        EXPECT_EQ(s.touchdown[1].damping, 1e5);
        EXPECT_EQ(s.touchdown[2].damping, 3e4);
        EXPECT_EQ(s.touchdown[2].mu, 0.7);
        EXPECT_EQ(s.touchdown[2].mu_lng, 0.8) << "numbers past the seventh are not read";
    }
}

TEST(ClassFileLists, PortsAndAttachmentPointsAreAdded) {
    TempDir root;
    root.Write("Config/Crate.cfg",
               "ClassName = Crate\nDockRef = 0 2 0\nDockDir = 0 1 0\nDockRot = 0 0 1\n"
               "begin_docklist ; any case\n0 1 0 0 1 0 0 0 1\n\n0 -1 0 0 -1 0 1 0 0 3 ; with its IDS step\nEND_DOCKLIST\n"
               "BEGIN_ATTACHMENT\nP 0 0 1 0 0 1 0 1 0 TOPARENTLONG\nc 0 0 -1 0 0 -1 0 1 0\nEND_ATTACHMENT\n"
               "BEGIN_DOCKLIST\n0 0 9 0 0 1 0 1 0\nEND_DOCKLIST\n");
    vbench::Simulation sim(root.path());
    sim.CreateVessel("C", "Crate");
    const vbench::VesselState &s = sim.vessel("C");
    ASSERT_EQ(s.ports.size(), 3u) << "port 0 from DockRef, then the first list's";
    EXPECT_EQ(s.ports[0].pos.y, 2);
    EXPECT_EQ(s.ports[1].pos.y, 1);
    EXPECT_EQ(s.ports[2].rot.x, 1);
    ASSERT_EQ(s.attachments.size(), 2u);
    EXPECT_TRUE(s.attachments[0].toparent);
    EXPECT_EQ(s.attachments[0].id, "TOPARENT") << "the simulator keeps 8 characters";
    EXPECT_FALSE(s.attachments[1].toparent);
    EXPECT_EQ(s.attachments[1].pos.z, -1);
}

// The other items, and the choices between items.
TEST(ClassFileItems, TheRestAreRead) {
    TempDir root;
    root.Write("Config/Crate.cfg",
               "ClassName = Crate\nCOG_OverGround = 1.5\nMaxFuel = 40\nEnableXPDR = true\nXPDR = 12\n"
               "EnableFocus = FALSE\nHelp = Crate.chm\nAlbedoRGB = 0.5 0.6 0.7\nGravityGradientDamping = 20\n");
    root.Write("Config/Tanked.cfg", "PropellantResource1 = 10\nMaxFuel = 40\nXPDR = 12\nTouchdownPoints = "
                                    "0 -3 1 -1 -3 -1 1 -3 -1\nCOG_OverGround = 1.5\n");
    vbench::Simulation sim(root.path());
    sim.CreateVessel("C", "Crate");
    sim.CreateVessel("T", "Tanked");
    const vbench::VesselState &c = sim.vessel("C"), &t = sim.vessel("T");
    EXPECT_EQ(c.touchdown[0].pos.y, -1.5);
    EXPECT_DOUBLE_EQ(c.cog_elev, 1.5);
    ASSERT_EQ(c.tanks.size(), 1u);
    EXPECT_EQ(c.tanks[0].max_mass, 40);
    EXPECT_TRUE(c.transponder);
    EXPECT_EQ(c.xpdr, 12);
    EXPECT_FALSE(c.enable_focus);
    EXPECT_EQ(c.help, "Crate.chm");
    EXPECT_EQ(c.albedo.z, 0.7);
    EXPECT_EQ(c.gravity_gradient_damping, 20);
    // MaxFuel only for a vessel without a tank; XPDR only with EnableXPDR; COG_OverGround
    // only without TouchdownPoints
    ASSERT_EQ(t.tanks.size(), 1u);
    EXPECT_EQ(t.tanks[0].max_mass, 10);
    EXPECT_EQ(t.xpdr, 0);
    EXPECT_EQ(t.touchdown[0].pos.y, -3);
}

// A list line or an item that is not what it takes ends the session, naming file and line.
TEST(ClassFileItems, AValueThatIsNotWhatItTakesIsNamed) {
    const struct {
        const char *lines;
        int line;
    } cases[] = {
        {"BEGIN_DOCKLIST\n0 1 0\nEND_DOCKLIST\n", 3},
        {"BEGIN_DOCKLIST\n0 1 0 0 1 0 0 0 1 x\nEND_DOCKLIST\n", 3},
        {"BEGIN_ATTACHMENT\nX 0 0 0 0 0 1 0 1 0\nEND_ATTACHMENT\n", 3},
        {"BEGIN_ATTACHMENT\nP 0 0 0 0 0 1 0 1\nEND_ATTACHMENT\n", 3},
        {"EnableXPDR = TRUE\nXPDR = -1\n", 3},
        {"EnableFocus = no\n", 2},
        {"AlbedoRGB = 1 1\n", 2},
        {"COG_OverGround = low\n", 2},
        {"MaxFuel = 1 2\n", 2},
        {"ClipRadius = \n; empty: absent\nClipRadius = far\n", 4},
    };
    for (const auto &c : cases) {
        TempDir root;
        root.Write("Config/Crate.cfg", std::string("ClassName = Crate\n") + c.lines);
        vbench::Simulation sim(root.path());
        try {
            sim.CreateVessel("C", "Crate");
            ADD_FAILURE() << c.lines;
        } catch (const vbench::BenchError &e) {
            const std::string said = e.what();
            EXPECT_NE(said.find("Crate.cfg:" + std::to_string(c.line) + ": "), std::string::npos) << said;
            EXPECT_EQ(said.find('\n'), std::string::npos) << said;
        }
    }
}

}  // namespace
