// Small helpers shared by the opponent-model units.
#ifndef AGENT_OPPMODELUTIL_H
#define AGENT_OPPMODELUTIL_H

#include "worldmodel.h"
#include "../framework/salt/vector.h"
#include <vector>

namespace oppmodel
{

// Closest distance at which an opponent's threat is rated.
const float kMinThreatDist = 0.01f;

inline salt::Vector2f XY(const salt::Vector3f& v) { return salt::Vector2f(v.x(), v.y()); }

// Entry i of a player list; the filler when the list is short.
inline salt::Vector3f Entry(const std::vector<salt::Vector3f>& list, int i)
{
    return (i >= 0 && i < static_cast<int>(list.size())) ? list[i] : kPlayerFiller;
}

// Exchange sort of 9 ids (and their distances) by increasing distance.
inline void SortIds(float* d, int* id)
{
    for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 9; ++j)
            if (d[i] > d[j])
            {
                float t = d[i];
                d[i] = d[j];
                d[j] = t;
                int n = id[i];
                id[i] = id[j];
                id[j] = n;
            }
}

} // namespace oppmodel

#endif
