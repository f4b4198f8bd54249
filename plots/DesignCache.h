#pragma once

#include "BoxModel.h"
#include "PlotInputs.h"

#include <QList>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

// One plot's parts of the designs it drew last, each under what it was
// computed from: the design's curve inputs (sameAcoustics), its total drive
// power and the speed of sound. A design whose inputs are unchanged, moved
// or shown again is not computed again. Parts of designs no longer drawn are
// kept, the most recent first, up to spareLimit, so a design hidden and
// shown again, or an edit taken back, costs nothing.
template <typename Part> class DesignCache {
public:
    static constexpr std::size_t spareLimit = 64;

    // The part of every model, in list order, computing the missing ones
    // with compute(model). powerOf(model) is the drive power the part
    // depends on (0 for a part that reads none).
    template <typename PowerOf, typename Compute>
    DesignParts<Part> parts(const QList<BoxModel>& models, double speedOfSound, PowerOf powerOf,
                            Compute compute)
    {
        std::vector<Entry> next;
        next.reserve(models.size());
        std::vector<bool> reused(current.size(), false);
        for (int i = 0; i < models.size(); ++i) {
            const BoxModel& m = models[i];
            const double P = powerOf(m);
            const auto fits = [&](const Entry& e) {
                return e.power == P && e.speedOfSound == speedOfSound && sameAcoustics(e.model, m);
            };
            // Most designs stay where they were; try that place first.
            auto hit = std::size_t(i) < current.size() && fits(current[i])
                           ? current.begin() + i
                           : std::find_if(current.begin(), current.end(), fits);
            if (hit != current.end()) {
                reused[hit - current.begin()] = true;
                next.push_back(*hit);
                continue;
            }
            const auto kept = std::find_if(spare.begin(), spare.end(), fits);
            if (kept != spare.end()) {
                next.push_back(*kept);
                spare.erase(kept);
                continue;
            }
            ++computedCount;
            next.push_back({m, P, speedOfSound, std::make_shared<const Part>(compute(m))});
        }
        for (std::size_t k = current.size(); k-- > 0;)
            if (!reused[k])
                spare.push_front(std::move(current[k]));
        if (spare.size() > spareLimit)
            spare.resize(spareLimit);
        current = std::move(next);

        DesignParts<Part> out;
        out.reserve(current.size());
        for (const Entry& e : current)
            out.push_back(e.part);
        return out;
    }

    // How many parts were computed so far.
    quint64 computed() const { return computedCount; }

private:
    struct Entry {
        BoxModel model;
        double power = 0;
        double speedOfSound = 0;
        std::shared_ptr<const Part> part;
    };

    std::vector<Entry> current; // in the list order of the last call
    std::deque<Entry> spare;    // most recently dropped first
    quint64 computedCount = 0;
};
