/*
 * Builds the walking pattern as splines of time and evaluates them into torso and foot poses.
 * SetParams sets the step, General rebuilds the splines, and only after that do the
 * Get...TrajectoryMatrix calls give matching poses. Each of these calls writes hip and ankle
 * positions into the member matrices, derives the torso and foot frames in
 * CalWalkTrajectoryMatrix, and copies the frames out. Forward progress is computed as a distance
 * along the step, and AlongStep maps it onto the step direction.
 */
#include "trajectory.h"

#include "../framework/zeitgeist/logserver.h"
#include <cmath>

Trajectory::Trajectory()
    : mDs3D(0.0f, 0.1f, 0.0f),
      Ds(0.1f),
      k(1),
      Tc(0.14f),
      Td(0.028f),
      Tm(0.07f),
      Qb(0.2f),
      Qf(0.2f),
      Xed(0.05f),
      Xsd(0.05f),
      Hnor(0.23f),
      Lan(0.035f),
      Laf(0.08f),
      Lab(0.08f),
      Lao(0.05f),
      Hgs(0.015f),
      Hge(0.015f),
      Hao(0.1f),
      Ts(0.14f),
      Te(0.14f),
      mTurnAngle(0.0f)
{
    mHipMatrix.Identity();
    mHoldAnkleMatrix.Identity();
    mMoveAnkleMatrix.Identity();
    mTorsoMatrix.Identity();
    mHoldFootMatrix.Identity();
    mMoveFootMatrix.Identity();
}

void Trajectory::SetParams(const float* params)
{
    mDs3D.x() = params[0];
    mDs3D.y() = params[1];
    Tc = params[2];
    Td = params[3];
    Tm = params[4];
    Xed = params[5];
    Xsd = params[6];
    Hnor = params[7];
    Hao = params[8];
    mTurnAngle = params[9];

    // Example: a step of (0.03, 0.04) gives Ds 0.05 and Lao 0.025; the first and last steps last
    // as long as a normal step.
    Ds = std::sqrt(mDs3D.x() * mDs3D.x() + mDs3D.y() * mDs3D.y());
    Lao = Ds * 0.5f;
    Ts = Tc;
    Te = Tc;
}

namespace
{
bool Build(Spline& s, const float* x, const float* y, int n)
{
    // Both end slopes are zero, so each curve starts and ends at rest.
    s.SetBreakPoints(x, y, n, 0.0f, 0.0f);
    return s.General();
}
} // namespace

bool Trajectory::General()
{
    // The tilts Qb and Qf feed the lift-off and landing offsets below; with the defaults, liftX is
    // about 0.0086 and liftZ about 0.065.
    const float S_Qb = std::sin(Qb), C_Qb = std::cos(Qb);
    const float S_Qf = std::sin(Qf), C_Qf = std::cos(Qf);
    const float kTc = k * Tc;
    const float kDs = k * Ds;

    // lift-off and landing geometry of the swinging foot
    const float liftX = Lan * S_Qb + (1 - C_Qb) * Laf;
    const float liftZ = Laf * S_Qb + Hgs + Lan * C_Qb;
    const float landX = Lan * S_Qf + (1 - C_Qf) * Lab;
    const float landZ = Lab * S_Qf + Hge + Lan * C_Qf;

    // built aside and taken over only when every spline succeeds
    Spline fx, fz, hz, fsx, fsz, hsx, hsz, fex, fez, hex, hez;

    {
        // Swing of one ankle over two steps: lift-off, peak height Hao at Tm, landing, then rest
        // two step lengths ahead. With k 1, Tc 0.14, Td 0.028 and Tm 0.07, the knot times are
        // 0.14, 0.168, 0.21, 0.28 and 0.308.
        float t[5] = {kTc, kTc + Td, kTc + Tm, (k + 1) * Tc, (k + 1) * Tc + Td};
        float vx[5] = {kDs, kDs + liftX, kDs + Lao, (k + 2) * Ds - landX, (k + 2) * Ds};
        float vz[5] = {Hgs + Lan, liftZ, Hao, landZ, Lan + Hge};
        if (!Build(fx, t, vx, 5)) return false;
        if (!Build(fz, t, vz, 5)) return false;
    }
    {
        float t[3] = {kTc + 0.5f * Td, kTc + 0.5f * (Tc - Td), (k + 1) * Tc + 0.5f * Td};
        // Equal values with zero end slopes give all-zero second derivatives, so the hip height
        // stays at Hnor.
        float v[3] = {Hnor, Hnor, Hnor};
        if (!Build(hz, t, v, 3)) return false;
    }
    {
        // First step: the swinging ankle moves from the origin to just short of the landing point
        // one step ahead.
        float t[2] = {0, Ts};
        float v[2] = {0, Ds - landX};
        if (!Build(fsx, t, v, 2)) return false;
    }
    {
        float t[3] = {0, Td, Ts};
        float v[3] = {Lan + Hgs, liftZ, landZ};
        if (!Build(fsz, t, v, 3)) return false;
    }
    {
        // The hip moves from 0 to Xed, which is where GetHipX begins a step relative to the step's
        // origin.
        float t[2] = {0, Ts};
        float v[2] = {0, Xed};
        if (!Build(hsx, t, v, 2)) return false;
    }
    {
        float t[3] = {0, 0.5f * Td, Ts};
        float v[3] = {Hnor, Hnor, Hnor};
        if (!Build(hsz, t, v, 3)) return false;
    }
    {
        float t[2] = {0, Te};
        float v[2] = {liftX, Ds};
        if (!Build(fex, t, v, 2)) return false;
    }
    {
        float t[2] = {0, Te};
        float v[2] = {liftZ, Lan + Hge};
        if (!Build(fez, t, v, 2)) return false;
    }
    {
        float t[2] = {0, Te};
        // The hip ends at Ds, above the holding ankle that GetEndTrajectoryMatrix places one full
        // step ahead.
        float v[2] = {Ds - Xsd, Ds};
        if (!Build(hex, t, v, 2)) return false;
    }
    {
        float t[3] = {0, 0.5f * Td, Te};
        float v[3] = {Hnor, Hnor, Hnor};
        if (!Build(hez, t, v, 3)) return false;
    }

    foot_x = fx;
    foot_z = fz;
    hip_z = hz;
    foot_start_x = fsx;
    foot_start_z = fsz;
    hip_start_x = hsx;
    hip_start_z = hsz;
    foot_end_x = fex;
    foot_end_z = fez;
    hip_end_x = hex;
    hip_end_z = hez;
    return true;
}

float Trajectory::GetHipX(float t) const
{
    // tau is the time since the step began. The two cubics meet at tau Td. The hip starts at k Ds
    // + Xed, passes k Ds + Ds - Xsd at Td and ends at (k+1) Ds + Xed at Tc, so the next step
    // continues where this one ends.
    const float tau = t - k * Tc;
    const float Tss = Tc - Td;
    const float A = Ds - Xed - Xsd;

    // no double or no single support: move evenly over the step
    if (!(Td > 0.0f) || !(Tss > 0.0f))
    {
        // Same end points as the cubics: k Ds + Xed at tau 0 and (k+1) Ds + Xed at tau Tc.
        float frac = (Tc > 0.0f) ? tau / Tc : 0.0f;
        return k * Ds + Xed + Ds * frac;
    }

    if (tau < Td)
    {
        const float l = Td - tau;
        return k * Ds + A / (Tss * Td * Td) * (l * l * l - tau * tau * tau - l * Td * Td + tau * Td * Td) +
               (Xed / Td) * l + ((Ds - Xsd) / Td) * tau;
    }

    const float u = tau - Td;
    const float w = Tc - tau;
    return k * Ds + A / (Td * Tss * Tss) * (u * u * u - w * w * w + Tss * Tss * w - Tss * Tss * u) +
           ((Ds - Xsd) / Tss) * w + ((Ds + Xed) / Tss) * u;
}

float Trajectory::FootX(float t) const
{
    // Past landing the spline would extrapolate, so the value of the last knot is held.
    if (t < (k + 1) * Tc + Td) return foot_x.GetYGivenX(t, 0);
    return (k + 2) * Ds;
}

float Trajectory::FootZ(float t) const
{
    if (t < (k + 1) * Tc + Td) return foot_z.GetYGivenX(t, 0);
    return Hge + Lan;
}

void Trajectory::AlongStep(float p, float& x, float& y) const
{
    if (Ds > 0.0f)
    {
        // Example: with step (0.03, 0.04), Ds 0.05 and p 0.1, the point is (0.06, 0.08).
        x = p / Ds * mDs3D.x();
        y = p / Ds * mDs3D.y();
    }
    else
    {
        x = 0.0f;
        y = p;
    }
}

void Trajectory::CalWalkTrajectoryMatrix(bool lefthold)
{
    // torso 0.115 above the hip, leaning 10 degrees forward about its x axis
    mTorsoMatrix = mHipMatrix;
    // Columns 1 and 2 are turned about column 0 using the cosine and sine of 10 degrees; column 0
    // keeps the hip's value.
    mTorsoMatrix(2, 3) += 0.115f;
    for (int r = 0; r < 3; ++r)
    {
        float c1 = mHipMatrix(r, 1);
        float c2 = mHipMatrix(r, 2);
        mTorsoMatrix(r, 1) = 0.9848077f * c1 - 0.17364818f * c2;
        mTorsoMatrix(r, 2) = 0.17364818f * c1 + 0.9848077f * c2;
    }

    // Ankle to foot reference point: down by Lan, and 0.055 sideways in opposite directions for
    // the two feet, so the feet are 0.11 apart.
    const float offset = lefthold ? 0.055f : -0.055f;
    mHoldFootMatrix = mHoldAnkleMatrix;
    mHoldFootMatrix(0, 3) -= offset;
    mHoldFootMatrix(2, 3) -= Lan;
    mMoveFootMatrix = mMoveAnkleMatrix;
    mMoveFootMatrix(0, 3) += offset;
    mMoveFootMatrix(2, 3) -= Lan;
}

void Trajectory::CopyResult(salt::Matrix& torso, salt::Matrix& holdfoot, salt::Matrix& movefoot) const
{
    torso = mTorsoMatrix;
    holdfoot = mHoldFootMatrix;
    movefoot = mMoveFootMatrix;
}

namespace
{
// m times the turn by a about z: the first two columns rotate.
void TurnAboutZ(salt::Matrix& m, double a)
{
    // The translation column is not touched, so the position stays and only the orientation turns.
    const float c = static_cast<float>(std::cos(a));
    const float s = static_cast<float>(std::sin(a));
    for (int r = 0; r < 4; ++r)
    {
        float c0 = m(r, 0);
        float c1 = m(r, 1);
        m(r, 0) = c * c0 + s * c1;
        m(r, 1) = -s * c0 + c * c1;
    }
}
} // namespace

bool Trajectory::GetTrajectoryMatrix(float t, salt::Matrix& torso, salt::Matrix& holdfoot,
                                     salt::Matrix& movefoot, bool lefthold)
{
    if (!(t >= k * Tc - 0.00001 && t <= (k + 2) * Tc + 0.00001))
    {
        GetLog()->Error() << "Trajectory getTrajectoryMatrix error\n";
        return false;
    }

    // hip
    float hx = (t < (k + 1) * Tc) ? GetHipX(t) : GetHipX(t - Tc) + Ds;
    float tz;
    // tz wraps t into [k Tc + Td/2, (k+1) Tc + Td/2), the span of hip_z's knots. With k 1, Tc 0.14
    // and Td 0.028, t 0.145 maps to 0.285 and t 0.30 maps to 0.16.
    if (t < k * Tc + 0.5f * Td)
        tz = t + Tc;
    else if (t < (k + 1) * Tc + 0.5f * Td)
        tz = t;
    else
        tz = t - Tc;
    float hz = hip_z.GetYGivenX(tz, 0);

    // swinging ankle
    float fx1 = FootX(t);
    float fz1 = FootZ(t);

    // holding ankle
    float fx2, fz2;
    // The holding ankle follows the same swing curve offset by one step. In the first step it is
    // read at t + Tc and moved back by Ds; after that it is read at t - Tc and moved forward by
    // Ds.
    if (t < k * Tc + Td || t < (k + 1) * Tc)
    {
        fx2 = FootX(t + Tc) - Ds;
        fz2 = FootZ(t + Tc);
    }
    else
    {
        fx2 = FootX(t - Tc) + Ds;
        fz2 = FootZ(t - Tc);
    }

    float x, y;
    AlongStep(hx, x, y);
    mHipMatrix.SetPos(salt::Vector3f(x, y, hz));
    AlongStep(fx1, x, y);
    mMoveAnkleMatrix.SetPos(salt::Vector3f(x, y, fz1));
    AlongStep(fx2, x, y);
    mHoldAnkleMatrix.SetPos(salt::Vector3f(x, y, fz2));

    CalWalkTrajectoryMatrix(lefthold);
    CopyResult(torso, holdfoot, movefoot);

    // Half the turn is converted from degrees to radians and applied with opposite signs, so the
    // two feet end the full turn apart. It is applied after CopyResult, so the member matrices
    // stay unturned.
    const double a = mTurnAngle * 0.5 * 0.017453292519943295;
    TurnAboutZ(movefoot, -a);
    TurnAboutZ(holdfoot, a);
    return true;
}

bool Trajectory::GetStartTrajectoryMatrix(float t, salt::Matrix& torso, salt::Matrix& holdfoot,
                                          salt::Matrix& movefoot, bool lefthold)
{
    if (!(t >= -0.00001 && t <= Ts + 0.00001))
    {
        GetLog()->Error() << "Trajectory getStartTrajectoryMatrix error\n";
        return false;
    }

    float x, y;
    AlongStep(hip_start_x.GetYGivenX(t, 0), x, y);
    mHipMatrix.SetPos(salt::Vector3f(x, y, hip_start_z.GetYGivenX(t, 0)));
    // The holding ankle stays at the origin at standing height.
    mHoldAnkleMatrix.SetPos(salt::Vector3f(0.0f, 0.0f, Hge + Lan));
    AlongStep(foot_start_x.GetYGivenX(t, 0), x, y);
    mMoveAnkleMatrix.SetPos(salt::Vector3f(x, y, foot_start_z.GetYGivenX(t, 0)));

    CalWalkTrajectoryMatrix(lefthold);
    CopyResult(torso, holdfoot, movefoot);
    return true;
}

bool Trajectory::GetEndTrajectoryMatrix(float t, salt::Matrix& torso, salt::Matrix& holdfoot,
                                        salt::Matrix& movefoot, bool lefthold)
{
    if (!(t >= -0.00001 && t <= Te + 0.00001))
    {
        GetLog()->Error() << "Trajectory getEndTrajectoryMatrix error\n";
        return false;
    }

    float x, y;
    AlongStep(hip_end_x.GetYGivenX(t, 0), x, y);
    mHipMatrix.SetPos(salt::Vector3f(x, y, hip_end_z.GetYGivenX(t, 0)));
    // The holding ankle stands one full step ahead; neither the first nor the last step applies a
    // turn.
    mHoldAnkleMatrix.SetPos(salt::Vector3f(mDs3D.x(), mDs3D.y(), Hge + Lan));
    AlongStep(foot_end_x.GetYGivenX(t, 0), x, y);
    mMoveAnkleMatrix.SetPos(salt::Vector3f(x, y, foot_end_z.GetYGivenX(t, 0)));

    CalWalkTrajectoryMatrix(lefthold);
    CopyResult(torso, holdfoot, movefoot);
    return true;
}
