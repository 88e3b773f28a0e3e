// The craft's own meshes pass the bench's mesh checks: every lamp, flame, stream, port
// and touchdown point sits on a surface and outside every closed part, every part is
// attached to the hull, and no two parts have faces that flicker through each other.
// The checks themselves are tested on meshes of their own (mesh_findings_test.cpp).
#include "bench_fixture.h"

namespace {

class CraftMeshChecks : public BenchTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(CraftMeshChecks, FindNothing) {
    sim->CreateVessel("V", GetParam());
    for (const vbench::MeshFinding &f : sim->mesh_findings(GetParam())) ADD_FAILURE() << f.message;
}

INSTANTIATE_TEST_SUITE_P(Craft, CraftMeshChecks, ::testing::Values("Corvane", "Tessil"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

}  // namespace
