// The benchmarks' own behaviour classes, registered by bench_main.cpp.
#pragma once

namespace eng {
class Registry;
}

void registerFrameBenchClasses(eng::Registry& registry);
