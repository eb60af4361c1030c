// Shooting sector narrowed to the widest free gap, and the way past an
// opponent straight ahead.
#include "oppmodel.h"
#include "oppmodelutil.h"
#include "worldmodel.h"
#include "../utils/geometry.h"

#include <cmath>
#include <sstream>

using salt::Vector2f;
using salt::Vector3f;
using namespace oppmodel;

namespace
{
float Cross(const Vector2f& a, const Vector2f& b) { return a.x() * b.y() - a.y() * b.x(); }

Vector2f FootPos(WorldModel& wm, int opp, const char* foot)
{
    std::ostringstream name;
    name << "OPPONENT" << opp << foot;
    return XY(wm.mVisionSenseMap[wm.GetVisionObject(name.str())].localPos);
}
} // namespace

// Narrows the torso-frame sector dv1..dv2, taken relative to the ball, to the widest gap left
// between the foot spans of the opponents inside it. The sector stays as given when no opponent is
// inside it or no gap has an opening.
void OppModel::GetBestShootAngles(Vector2f& dv1, Vector2f& dv2)
{
    if (mWM.get() == nullptr) return;
    const Vector2f ball = XY(mWM->GetVisionObjectLocalPos(BALL));

    // Opponent numbers run 1 to 9, so both the vision name and the list index opp-1 follow from
    // them.
    int opp[9];
    int n = 0;
    for (int i = 1; i <= 9; ++i)
        if (IsVecInBetween(dv1, dv2, XY(Entry(mWM->mOpponentLocalPos, i - 1)) - ball)) opp[n++] = i;
    if (n == 0) return;

    // counter-clockwise first
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j)
        {
            const Vector2f a = XY(Entry(mWM->mOpponentLocalPos, opp[i] - 1)) - ball;
            const Vector2f b = XY(Entry(mWM->mOpponentLocalPos, opp[j] - 1)) - ball;
            if (Cross(a, b) > 0)
            {
                const int t = opp[i];
                opp[i] = opp[j];
                opp[j] = t;
            }
        }

    // edges: sector start (twice), each span's two edges, sector end (twice)
    Vector2f edge[22];
    // With n at most 9, the highest slot used is 2n+3 = 21, which fits the 22 entries.
    edge[0] = edge[1] = dv1;
    edge[2 * n + 2] = edge[2 * n + 3] = dv2;

    for (int k = 0; k < n; ++k)
    {
        Vector2f a = FootPos(*mWM, opp[k], "LF") - ball;
        Vector2f b = FootPos(*mWM, opp[k], "RF") - ball;
        // The two foot directions are ordered with TurnToClockWise before they become span edges
        // 2k+2 and 2k+3.
        TurnToClockWise(a, b);
        edge[2 * k + 2] = a;
        edge[2 * k + 3] = b;

        const Vector2f pccw = edge[2 * k];
        const Vector2f pcw = edge[2 * k + 1];
        Vector2f l = a, r = b;
        bool merge = false;
        // When this span overlaps the previous one, the two become one span from l to r. The
        // previous slots and this span's first edge all take l, so the gap between them has both
        // edges in one direction and is skipped below.
        if (IsVecInBetween(pccw, pcw, a)) { l = pccw; merge = true; }
        if (IsVecInBetween(a, b, pccw)) { l = a; merge = true; }
        if (IsVecInBetween(pccw, pcw, b)) { r = pcw; merge = true; }
        if (IsVecInBetween(a, b, pcw)) { r = b; merge = true; }
        if (merge)
        {
            edge[2 * k] = edge[2 * k + 1] = edge[2 * k + 2] = l;
            edge[2 * k + 3] = r;
        }
    }

    // widest gap: smallest cosine of its opening angle; a gap with a zero
    // edge or with both edges in one direction has no opening
    float best = 1.0f;
    int chosen = -1;
    // Gap k lies between edge 2k+1, the end of the span before it, and edge 2k+2, the start of the
    // next. So n+1 gaps run from the sector start to the sector end.
    for (int k = 0; k <= n; ++k)
    {
        const Vector2f g1 = edge[2 * k + 1];
        const Vector2f g2 = edge[2 * k + 2];
        const float len = g1.Length() * g2.Length();
        if (!(len > 0.0f)) continue;
        if (Cross(g1, g2) == 0.0f && g1.Dot(g2) > 0.0f) continue;
        const float c = g1.Dot(g2) / len;
        // A smaller cosine means a wider angle over 0 to 180 degrees; a 90-degree gap (cos 0)
        // beats a 60-degree one (cos 0.5).
        if (c < best)
        {
            best = c;
            chosen = k;
        }
    }
    if (chosen < 0) return;
    dv1 = edge[2 * chosen + 1];
    dv2 = edge[2 * chosen + 2];
}

// Looks for the nearest opponent in a 0.3 m wide lane straight ahead of the torso, up to 3.5 m.
// vec1 and vec2 stay as given when there is none or it is within 0.4 m.
void OppModel::GetBestDribbleAngles(Vector2f& vec1, Vector2f& vec2)
{
    if (mWM.get() == nullptr) return;

    float dmin = 3.5f;
    int avoid = 0;
    for (int i = 1; i <= 9; ++i)
    {
        const Vector2f p = XY(Entry(mWM->mOpponentLocalPos, i - 1));
        if (!(std::fabs(p.x()) < 0.15f && p.y() > 0)) continue;
        if (p.y() < dmin)
        {
            dmin = p.y();
            avoid = i;
        }
    }
    if (avoid == 0 || dmin <= 0.4f) return;

    const Vector2f lf = FootPos(*mWM, avoid, "LF");
    const Vector2f rf = FootPos(*mWM, avoid, "RF");
    // vec1 becomes the foot nearer the forward axis, and vec2 a point level with the opponent at
    // the lane edge opposite that foot; a foot at x 0.05 gives vec2 = (-0.15, dmin).
    vec1 = std::fabs(lf.x()) <= std::fabs(rf.x()) ? lf : rf;
    vec2 = Vector2f(vec1.x() > 0 ? -0.15f : 0.15f, dmin);
}
