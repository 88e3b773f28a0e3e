#include "bench_fixture.h"
