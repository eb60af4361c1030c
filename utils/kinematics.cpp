/*
 * Holds the legs as a link tree: link 1 is the torso, 2 to 7 the left leg and 8 to 13 the right
 * leg, each link with a mother, child and sister index. SetupLinks builds the tree from fixed
 * offsets, runs ForwardKinematics from the torso, and derives the leg lengths and offsets that the
 * analytic solver uses. IK_leg first solves the six leg angles in closed form. It then writes them
 * into uLINK and refines them with InverseKinematics, a damped Jacobian iteration that solves each
 * step with svd. Every call reads and overwrites the shared uLINK poses, so poses are valid only
 * after the latest ForwardKinematics.
 */
#include "kinematics.h"

#include "../framework/zeitgeist/logserver.h"
#include "anglewrap.h"
#include "geometry.h"
#include <cmath>
#include <ostream>

namespace
{
const double PI = 3.141592653589793;

// The 3x3 block of m in an otherwise identity matrix.
salt::Matrix Rot3(const salt::Matrix& m)
{
    // For a matrix with only a 3x3 rotation, this drops translation and keeps just the rotation.
    salt::Matrix r = salt::Matrix::GetIdentity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r(i, j) = m(i, j);
    return r;
}

salt::Matrix Rot3T(const salt::Matrix& m)
{
    // The transpose of a rotation block is its inverse; CalcVWerr and IK_leg use it to move into a
    // frame.
    salt::Matrix r = salt::Matrix::GetIdentity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r(i, j) = m(j, i);
    return r;
}

// Half-turn fold into [-pi/2, pi/2].
float HalfWrap(double t)
{
    // A value of 2.0 returns 2.0 - pi, about -1.14; values already within the range pass
    // unchanged.
    if (t > PI / 2) return static_cast<float>(t - PI);
    if (t < -PI / 2) return static_cast<float>(t + PI);
    return static_cast<float>(t);
}
} // namespace

Kinematics::Kinematics()
    : TorsoInitX(0.0f), TorsoInitY(0.0f), TorsoInitZ(0.385f),
      Hip1RelTorso_X(0.055f), Hip1RelTorso_Y(-0.01f), Hip1RelTorso_Z(-0.115f),
      Hip1Axis_X(-0.7071f), Hip1Axis_Y(0.0f), Hip1Axis_Z(0.7071f),
      Hip2RelHip1_X(0.0f), Hip2RelHip1_Y(0.0f), Hip2RelHip1_Z(0.0f),
      ThighRelHip2_X(0.0f), ThighRelHip2_Y(0.01f), ThighRelHip2_Z(-0.04f),
      ShankRelThigh_X(0.0f), ShankRelThigh_Y(0.005f), ShankRelThigh_Z(-0.125f),
      AnkleRelShank_X(0.0f), AnkleRelShank_Y(-0.01f), AnkleRelShank_Z(-0.055f),
      FootRelAnkle_X(0.0f), FootRelAnkle_Y(0.03f), FootRelAnkle_Z(-0.035f),
      NAO_A(0.0f), NAO_B(0.0f)
{
    SetupLinks();
}

void Kinematics::SetupLinks()
{
    static const char* names[LINK_NUM] = {"",       "TORSO",  "LHIP_1", "LHIP_2", "LTHIGH",
                                          "LSHANK", "LANKLE", "LFOOT",  "RHIP_1", "RHIP_2",
                                          "RTHIGH", "RSHANK", "RANKLE", "RFOOT"};
    for (int i = 0; i < LINK_NUM; ++i)
    {
        // Each link is reset before it is named, so repeated calls rebuild the tree from scratch.
        uLINK[i] = Link();
        uLINK[i].name = names[i];
    }

    // tree: torso with the two legs as chains below it
    uLINK[1].child = 2;
    for (int leg = 0; leg < 2; ++leg)
    {
        const int first = leg == 0 ? 2 : 8;
        uLINK[first].mother = 1;
        for (int i = first + 1; i < first + 6; ++i) uLINK[i].mother = i - 1;
        for (int i = first; i < first + 5; ++i) uLINK[i].child = i + 1;
    }
    uLINK[2].sister = 8;

    const salt::Vector3f hip1Axis(Hip1Axis_X, Hip1Axis_Y, Hip1Axis_Z);
    const salt::Vector3f hip2RelHip1(Hip2RelHip1_X, Hip2RelHip1_Y, Hip2RelHip1_Z);
    const salt::Vector3f thighRelHip2(ThighRelHip2_X, ThighRelHip2_Y, ThighRelHip2_Z);
    const salt::Vector3f shankRelThigh(ShankRelThigh_X, ShankRelThigh_Y, ShankRelThigh_Z);
    const salt::Vector3f ankleRelShank(AnkleRelShank_X, AnkleRelShank_Y, AnkleRelShank_Z);
    const salt::Vector3f footRelAnkle(FootRelAnkle_X, FootRelAnkle_Y, FootRelAnkle_Z);

    for (int leg = 0; leg < 2; ++leg)
    {
        const bool left = leg == 0;
        const int h1 = left ? 2 : 8;
        const int h2 = h1 + 1, thigh = h1 + 2, shank = h1 + 3, ankle = h1 + 4, foot = h1 + 5;

        // The left hip axis mirrors z: (-0.7071, 0, -0.7071) on the left against (-0.7071, 0,
        // 0.7071) on the right.
        uLINK[h1].a = left ? salt::Vector3f(hip1Axis.x(), hip1Axis.y(), -hip1Axis.z()) : hip1Axis;
        uLINK[h2].a = salt::Vector3f(0, 1, 0);
        uLINK[thigh].a = salt::Vector3f(1, 0, 0);
        uLINK[shank].a = salt::Vector3f(1, 0, 0);
        uLINK[ankle].a = salt::Vector3f(1, 0, 0);
        uLINK[foot].a = salt::Vector3f(0, 1, 0);

        uLINK[thigh].c2a = -thighRelHip2;
        uLINK[shank].c2a = salt::Vector3f(0.0f, -0.01f, 0.045f);
        uLINK[foot].c2a = -footRelAnkle;

        // The x offset of the hip is mirrored: -0.055 for the left leg and +0.055 for the right.
        const salt::Vector3f hip1Rel(left ? -Hip1RelTorso_X : Hip1RelTorso_X, Hip1RelTorso_Y,
                                     Hip1RelTorso_Z);
        const salt::Vector3f rel[6] = {hip1Rel,       hip2RelHip1,   thighRelHip2,
                                       shankRelThigh, ankleRelShank, footRelAnkle};
        for (int i = 0; i < 6; ++i)
        {
            Link& l = uLINK[h1 + i];
            // The given offset is shifted by the link's own c2a and its mother's c2a, so b joins
            // the link origins that ForwardKinematics chains together.
            l.b = rel[i] + l.c2a - uLINK[l.mother].c2a;
        }
    }

    uLINK[1].p = salt::Vector3f(TorsoInitX, TorsoInitY, TorsoInitZ);
    uLINK[1].R.Identity();
    // This places every link at the angles a fresh Link() carries, and the lengths below are
    // measured in that pose.
    ForwardKinematics(1);

    // Thigh-to-shank and shank-to-ankle distances, used as the two sides A and B of the knee
    // triangle in IK_leg.
    NAO_A = (uLINK[5].p - uLINK[4].p).Length();
    NAO_B = (uLINK[6].p - uLINK[5].p).Length();
    NAO_Dl = uLINK[4].p - uLINK[1].p;
    NAO_Dr = uLINK[10].p - uLINK[1].p;
    // Both feet get the same c2a, so the left foot's value serves for either leg.
    NAO_E = uLINK[7].c2a;
}

void Kinematics::ForwardKinematics(int j)
{
    // Index 0 and out-of-range values end the recursion, so 0 in child or sister means none. The
    // torso's own pose is never computed and is taken as set.
    if (j <= 0 || j >= LINK_NUM) return;

    if (j != 1)
    {
        const Link& m = uLINK[uLINK[j].mother];
        uLINK[j].p = m.R.Rotate(uLINK[j].b) + m.p;
        uLINK[j].R = m.R * Rodrigues(uLINK[j].a, uLINK[j].q);
    }
    ForwardKinematics(uLINK[j].child);
    ForwardKinematics(uLINK[j].sister);
}

Kinematics::TIndex Kinematics::FindRoute(int to) const
{
    TIndex route;
    // walk up to the torso; bounded by the tree's depth
    for (int i = to; i > 1 && i < LINK_NUM && static_cast<int>(route.size()) < LINK_NUM;
         i = uLINK[i].mother)
    {
        // Links are prepended so the route runs from below the torso down to the target; to = 7
        // gives {2, 3, 4, 5, 6, 7}.
        route.insert(route.begin(), i);
        if (uLINK[i].mother == 1) return route;
    }
    // Reached when to is 1 or less or out of range, or when the walk never meets the torso;
    // callers treat the empty result as failure.
    return TIndex();
}

void Kinematics::CalcJacobian(float** J, const TIndex& idx) const
{
    if (idx.empty()) return;
    const salt::Vector3f& target = uLINK[idx.back()].p;
    for (size_t n = 0; n < idx.size(); ++n)
    {
        const Link& l = uLINK[idx[n]];
        // Column n is the world axis w and the linear part w x (target - p), as for a revolute
        // joint; rows 0 to 2 are linear and rows 3 to 5 angular.
        salt::Vector3f w = l.R.Rotate(l.a);
        salt::Vector3f v = w.Cross(target - l.p);
        J[0][n] = v.x();
        J[1][n] = v.y();
        J[2][n] = v.z();
        J[3][n] = w.x();
        J[4][n] = w.y();
        J[5][n] = w.z();
    }
}

void Kinematics::CalcVWerr(float* err, const salt::Matrix& ref, const salt::Matrix& now) const
{
    salt::Vector3f perr = ref.Pos() - now.Pos();
    // The rotation still needed is found in now's frame, then turned into world coordinates so it
    // matches the Jacobian's angular rows.
    salt::Matrix rerr = Rot3T(now) * Rot3(ref);
    salt::Vector3f werr = now.Rotate(RotToOmega(rerr));
    err[0] = perr.x();
    err[1] = perr.y();
    err[2] = perr.z();
    err[3] = werr.x();
    err[4] = werr.y();
    err[5] = werr.z();
}

bool Kinematics::InverseKinematics(int to, const salt::Matrix& target)
{
    const TIndex idx = FindRoute(to);
    const int n = static_cast<int>(idx.size());
    if (n == 0) return false;

    std::vector<float> jStore(6 * n, 0.0f);
    float* J[6];
    for (int r = 0; r < 6; ++r) J[r] = &jStore[r * n];
    std::vector<float> dq(n, 0.0f);
    float err[6];

    for (int it = 0; it < 30; ++it)
    {
        CalcJacobian(J, idx);
        salt::Matrix now = uLINK[to].R;
        now.SetPos(uLINK[to].p);
        CalcVWerr(err, target, now);

        float sq = 0.0f;
        for (float e : err) sq += e * e;
        float norm = std::sqrt(sq);
        if (!std::isfinite(norm)) return false;
        // The stopping norm mixes metres and radians in one sum.
        if (norm < 0.001f) break;

        if (!svd(dq.data(), J, err, 6, n)) return false;

        for (int i = 0; i < n; ++i)
        {
            Link& l = uLINK[idx[i]];
            // Only half of each step is applied, which damps overshoot. After 30 iterations the
            // function returns true even if the error is still above 0.001.
            l.q = NormalizeAngleRad(l.q + 0.5f * dq[i]);
        }
        ForwardKinematics(1);
    }
    return true;
}

bool Kinematics::IK_leg(const salt::Matrix& hip, float A, float B, const salt::Matrix& ankle,
                        float* angle, bool left)
{
    // hip joint seen from the ankle, in the ankle's frame
    const salt::Vector3f r = ankle.InverseRotate(hip.Pos() - ankle.Pos());
    const float C = r.Length();

    // Law of cosines across the knee. A fully stretched leg, C = A + B, gives c = 1 and is
    // rejected, as is any target farther away or closer than the leg can reach.
    const float c = (C * C - A * A - B * B) / (2.0f * A * B);
    if (c >= 1.0f)
    {
        GetLog()->Error() << "cosKneePitch >= 1.0" << std::endl;
        return false;
    }
    if (c <= -1.0f)
    {
        GetLog()->Error() << "cosKneePitch <= -1.0" << std::endl;
        return false;
    }
    if (!std::isfinite(c)) return false;

    const float thk = std::acos(c);
    const float knee = -thk;
    // sin(pi + thk) = -sin(thk), so this is the angle at the ankle between the shank and the
    // ankle-to-hip line.
    const float q6a = std::asin(Constrain(static_cast<float>((A / C) * std::sin(PI + thk)), -1.0f, 1.0f));

    const float rollAngle = std::atan2(r.x(), r.z());
    const float ankleRoll = -rollAngle;
    const float sgn = r.z() > 0 ? 1.0f : (r.z() < 0 ? -1.0f : 0.0f);
    const float anklePitch = std::atan2(r.y(), sgn * std::sqrt(r.z() * r.z() + r.x() * r.x())) - q6a;

    // R1 removes the ankle roll from the hip-to-ankle rotation, and R3 further removes the ankle
    // pitch and knee, leaving only the three hip rotations.
    const salt::Matrix R1 = Rot3T(hip) * Rot3(ankle) * salt::Matrix::RotationY(rollAngle);
    const salt::Matrix R3 = R1 * salt::Matrix::RotationX(-anklePitch) * salt::Matrix::RotationX(thk);

    float hipPitch, hipYawPitch, addCSHipRoll, subCSHipRoll;
    // The left and right legs combine the R3 entries with opposite signs because their hip
    // yaw-pitch axes mirror each other in z.
    if (left)
    {
        hipPitch = HalfWrap(std::atan2(R3(0, 1) + R3(2, 1), R3(0, 2) + R3(2, 2)));
        addCSHipRoll = (R3(0, 2) + R3(2, 2)) / std::cos(hipPitch);
        hipYawPitch = HalfWrap(-std::atan2(R1(1, 0) / (-0.7071f * addCSHipRoll),
                                           (R1(2, 0) - R1(0, 0)) / addCSHipRoll));
        subCSHipRoll = 2.0f * R1(0, 0) - std::cos(hipYawPitch) * addCSHipRoll;
    }
    else
    {
        hipPitch = HalfWrap(std::atan2(R3(2, 1) - R3(0, 1), R3(2, 2) - R3(0, 2)));
        subCSHipRoll = (R3(2, 2) - R3(0, 2)) / std::cos(hipPitch);
        hipYawPitch = HalfWrap(std::atan2(R1(1, 0) / (0.7071f * subCSHipRoll),
                                          (R1(0, 0) + R1(2, 0)) / subCSHipRoll));
        addCSHipRoll = 2.0f * R1(0, 0) - std::cos(hipYawPitch) * subCSHipRoll;
    }
    const float hipRoll =
        HalfWrap(std::atan2(addCSHipRoll - subCSHipRoll, addCSHipRoll + subCSHipRoll));

    // The output order is hipYawPitch, hipRoll, hipPitch, knee, anklePitch, ankleRoll, the same
    // order as the links from the hip down.
    const float result[6] = {hipYawPitch, hipRoll, hipPitch, knee, anklePitch, ankleRoll};
    for (int i = 0; i < 6; ++i)
        // a degenerate hip orientation leaves 0 as the starting point
        angle[i] = std::isfinite(result[i]) ? result[i] : 0.0f;
    return true;
}

bool Kinematics::IK_leg(const salt::Matrix& torso, const salt::Matrix& foot, float* angle, bool left)
{
    // The torso pose is written into the shared tree, so the forward pass below starts from it.
    uLINK[1].R = torso;
    uLINK[1].p = torso.Pos();

    salt::Matrix hip = torso;
    hip.SetPos(torso.Rotate(left ? NAO_Dl : NAO_Dr) + torso.Pos());
    salt::Matrix ankle = foot;
    // Hip and ankle are located by carrying the fixed offsets in the torso and foot frames.
    ankle.SetPos(foot.Rotate(NAO_E) + foot.Pos());

    if (!IK_leg(hip, NAO_A, NAO_B, ankle, angle, left)) return false;

    const int first = left ? LINK_LHIP_1 : LINK_RHIP_1;
    for (int i = 0; i < 6; ++i) uLINK[first + i].q = angle[i];
    ForwardKinematics(1);

    // The closed-form angles are only the start. The iteration drives the last link to the ankle
    // pose, and if it fails, angle still holds the closed-form values while the call returns
    // false.
    if (!InverseKinematics(first + 5, ankle)) return false;

    for (int i = 0; i < 6; ++i) angle[i] = uLINK[first + i].q;
    return true;
}
