// The filter pack's job of a kind with its setting given directly, as its
// dialog would set it, for the jobs' tests and the filter bench.
#pragma once

#include <memory>

#include "editor/plugins/filters/filter_jobs.h"

namespace plugintest {

inline std::unique_ptr<ts::plugin::NeighbourhoodJob> MakeJob(ts::plugin::FilterKind kind, int setting)
{
    switch (kind) {
    case ts::plugin::FilterKind::Blur: {
        auto j = std::make_unique<ts::plugin::BlurJob>();
        j->SetRadius(setting);
        return j;
    }
    case ts::plugin::FilterKind::Unsharp: {
        auto j = std::make_unique<ts::plugin::UnsharpJob>();
        j->SetAmount(setting);
        return j;
    }
    case ts::plugin::FilterKind::Median: {
        auto j = std::make_unique<ts::plugin::MedianJob>();
        j->SetRadius(setting);
        return j;
    }
    case ts::plugin::FilterKind::Edges: return std::make_unique<ts::plugin::EdgesJob>();
    case ts::plugin::FilterKind::Mosaic: {
        auto j = std::make_unique<ts::plugin::MosaicJob>();
        j->SetCell(setting);
        return j;
    }
    }
    return nullptr;
}

} // namespace plugintest
