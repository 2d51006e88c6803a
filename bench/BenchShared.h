#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

// What the measures of one benchmark program share (a firm built once, its database and its
// temporary folder) is made at first use and let go at the end of main, before the
// application object: a database closed after Qt's SQL has gone crashes the program at exit,
// and a folder never removed stays behind in the temporary folder.
namespace vorn::bench {

inline std::vector<std::function<void()>>& Releases()
{
    static std::vector<std::function<void()>> releases;
    return releases;
}

// The object in `slot`, made from `args` at the first call and let go by ReleaseShared.
template <typename T, typename... Args> T& Shared(std::unique_ptr<T>& slot, Args&&... args)
{
    if (!slot) {
        slot = std::make_unique<T>(std::forward<Args>(args)...);
        Releases().push_back([&slot] { slot.reset(); });
    }
    return *slot;
}

// Lets everything shared go, the last made first. Called at the end of main.
inline void ReleaseShared()
{
    auto& releases = Releases();
    while (!releases.empty()) {
        releases.back()();
        releases.pop_back();
    }
}

// The size of a register to measure: 10 000 assets, or VORN_BENCH_ASSETS (e.g. 100000).
inline int BenchAssetCount()
{
    const int n = qEnvironmentVariableIntValue("VORN_BENCH_ASSETS");
    return n > 0 ? n : 10000;
}

} // namespace vorn::bench
