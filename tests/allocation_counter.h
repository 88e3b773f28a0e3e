// Counts every allocation made through the global operator new in this program and the
// libraries it loads (the bench and the vessel modules), for checks that a loop
// allocates nothing.
#ifndef VESSELBENCH_TESTS_ALLOCATION_COUNTER_H
#define VESSELBENCH_TESTS_ALLOCATION_COUNTER_H

namespace vbtest {

long long Allocations();  // since the program started

}  // namespace vbtest

#endif
