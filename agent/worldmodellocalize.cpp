// Self-localisation: the torso's world pose from the seen landmarks, the
// gyro and the walk's reported steps.
#include "worldmodel.h"
#include "../framework/zeitgeist/logserver.h"
#include "../utils/geometry.h"
#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
// True only when every entry, translation included, is finite.
bool IsFinite(const salt::Matrix& m)
{
    for (float e : m.m)
        if (!std::isfinite(e)) return false;
    return true;
}

// 3x3 product of the rotation blocks.
salt::Matrix Mul3(const salt::Matrix& a, const salt::Matrix& b)
{
    salt::Matrix r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            float s = 0.0f;
            for (int k = 0; k < 3; ++k) s += a(i, k) * b(k, j);
            r(i, j) = s;
        }
    return r;
}

salt::Matrix Transpose3(const salt::Matrix& a)
{
    salt::Matrix r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r(i, j) = a(j, i);
    return r;
}

// Matrix whose rows are the three vectors.
salt::Matrix Rows(const salt::Vector3f& a, const salt::Vector3f& b, const salt::Vector3f& c)
{
    salt::Matrix r;
    const salt::Vector3f* v[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r(i, j) = (*v[i])[j];
    return r;
}
} // namespace

// A pose with any non-finite entry is dropped, so a failed solve leaves the previous torso pose in
// place for the next cycle.
void WorldModel::AcceptTorsoPose(const salt::Matrix& pose)
{
    if (IsFinite(pose)) mRobotPartMatrixMap[PART_BODY] = pose;
}

void WorldModel::AcceptRotation2D(const salt::Vector2f& r)
{
    if (std::isfinite(r.x()) && std::isfinite(r.y())) Rotation2D = r;
}

// Three or more seen landmarks give a full trilateration; one or two keep the gyro-turned rotation
// and set only the position; with none the pose rests on dead reckoning from the last step.
void WorldModel::UpdateTorsoPose()
{
    int seen[8];
    int n = 0;
    // Only vision objects 0 to 7 count: the eight landmarks whose realPos SetupVisionSenseMap
    // fills in; seen keeps their indices in ascending order.
    for (int i = 0; i < 8; ++i)
        if (vo_loc_num[i] != 0) seen[n++] = i;

    // Dead reckoning runs before the receive_vision_info check, so a reported step is applied even
    // in a cycle that returns at the next line.
    if (n == 0 && SuccedGetingStepSize) DeadReckonTorso();
    if (receive_vision_info) return;

    // Only the first three seen landmarks in index order enter the triangle; the first two of them
    // also set the yaw vector.
    if (n >= 3)
    {
        AcceptTorsoPose(LocalizeWithThreeFlagsTriangle(VisionObject(seen[0]), VisionObject(seen[1]),
                                                       VisionObject(seen[2])));
        SetRotation2DFromTwoLandmarks(VisionObject(seen[0]), VisionObject(seen[1]));
    }
    else if (n >= 1)
    {
        salt::Matrix pose = mRobotPartMatrixMap[PART_BODY];
        const salt::Vector3f g = mGyroAngularVel;
        // The gyro rate goes from degrees to radians by pi/180 and is scaled by 0.02. Example: 50
        // on the z axis gives wz = 50 × 0.017453 × 0.02 ≈ 0.01745.
        const double k = 0.017453292519943295 * static_cast<double>(0.02f);
        const float wx = static_cast<float>(g.x() * k);
        const float wy = static_cast<float>(g.y() * k);
        const float wz = static_cast<float>(g.z() * k);
        // Identity plus the skew matrix of w is the first-order rotation for a small angle;
        // multiplying on the right turns the pose about the torso's own axes.
        salt::Matrix step = salt::Matrix::GetIdentity();
        step(0, 1) = -wz;
        step(0, 2) = wy;
        step(1, 0) = wz;
        step(1, 2) = -wx;
        step(2, 0) = -wy;
        step(2, 1) = wx;
        const salt::Matrix rot = Mul3(pose, step);
        // Only the rotation block is copied back, so the old translation stays until the landmark
        // below overwrites it.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) pose(i, j) = rot(i, j);

        // The position is the landmark's world position minus its torso-frame offset turned by the
        // new rotation. Example: identity rotation and a landmark at (4.5, 3, 0) seen at (1, 0, 0)
        // give (3.5, 3, 0).
        const VisionSense& f = mVisionSenseMap[VisionObject(seen[0])];
        pose.SetPos(f.realPos - pose.Rotate(f.localPos));
        AcceptTorsoPose(pose);

        if (n == 2) SetRotation2DFromTwoLandmarks(VisionObject(seen[0]), VisionObject(seen[1]));
    }
}

// Moves the torso by mLastStepSize: x and y along the torso's x and y axes laid flat on the
// ground, z as a turn in degrees.
void WorldModel::DeadReckonTorso()
{
    salt::Matrix pose = mRobotPartMatrixMap[PART_BODY];
    const float dx = mLastStepSize.x(), dy = mLastStepSize.y();

    // A torso lying with an axis vertical has no horizontal direction for
    // that axis: its share of the step is left out.
    const float hx = std::sqrt(pose(0, 0) * pose(0, 0) + pose(1, 0) * pose(1, 0));
    const float hy = std::sqrt(pose(0, 1) * pose(0, 1) + pose(1, 1) * pose(1, 1));
    float tx = pose(0, 3), ty = pose(1, 3);
    // Normalising the projected axes keeps the step's length on a tilted torso. Example: yaw 90
    // degrees gives first column (0, 1), hx = 1, so dx = 0.05 adds 0.05 to ty only.
    if (hx > 0.0f)
    {
        tx += pose(0, 0) / hx * dx;
        ty += pose(1, 0) / hx * dx;
    }
    if (hy > 0.0f)
    {
        tx += pose(0, 1) / hy * dy;
        ty += pose(1, 1) / hy * dy;
    }
    pose(0, 3) = tx;
    pose(1, 3) = ty;

    // Example: z = 90 gives s = 1 and c ≈ 0, so in rows 0 and 1 the new x column is the old y
    // column and the new y column the old x column negated.
    const float turn = static_cast<float>(mLastStepSize.z() * 0.0174532);
    const float s = std::sin(turn), c = std::cos(turn);
    for (int r = 0; r < 2; ++r)
    {
        const float c0 = pose(r, 0), c1 = pose(r, 1);
        pose(r, 0) = c * c0 + s * c1;
        pose(r, 1) = -s * c0 + c * c1;
    }
    AcceptTorsoPose(pose);

    // The yaw vector turns with the same sine and cosine, which keeps its length.
    const float a = Rotation2D.x(), b = Rotation2D.y();
    AcceptRotation2D(salt::Vector2f(c * a + s * b, c * b - s * a));
}

// Rotation2D becomes the cross and dot products of the world and torso-frame differences of two
// landmarks, over the world length squared. Example: world difference (1, 0) seen as (0, 1) gives
// (1, 0); seen as (1, 0) it gives (0, 1).
void WorldModel::SetRotation2DFromTwoLandmarks(VisionObject f, VisionObject g)
{
    const VisionSense& sf = mVisionSenseMap[f];
    const VisionSense& sg = mVisionSenseMap[g];
    const float lx = sf.localPos.x() - sg.localPos.x(), ly = sf.localPos.y() - sg.localPos.y();
    const float rx = sf.realPos.x() - sg.realPos.x(), ry = sf.realPos.y() - sg.realPos.y();
    const float norm = rx * rx + ry * ry;
    // Landmarks on one spot give no direction: the yaw stays as it was.
    if (norm == 0.0f) return;
    AcceptRotation2D(salt::Vector2f((rx * ly - ry * lx) / norm, (rx * lx + ry * ly) / norm));
}

// Trilateration: each distance puts the camera on a sphere about its landmark, the sphere
// differences give a line, and that line meets the first sphere in up to two points; the rotation
// is then fitted to the torso-frame positions.
salt::Matrix WorldModel::LocalizeWithThreeFlagsTriangle(VisionObject first, VisionObject second,
                                                        VisionObject third)
{
    const VisionSense* s[3] = {&mVisionSenseMap[first], &mVisionSenseMap[second], &mVisionSenseMap[third]};
    salt::Vector3f r[3], l[3];
    float d[3];
    for (int m = 0; m < 3; ++m)
    {
        r[m] = s[m]->realPos;
        l[m] = s[m]->localPos;
        d[m] = static_cast<float>(s[m]->distance);
    }

    // The pose so far answers for a triangle that fixes no point.
    const salt::Matrix previous = mRobotPartMatrixMap[PART_BODY];

    // Sphere m minus sphere 1: u_m . p = f_m, with u_m = r_m - r_1.
    const salt::Vector3f u2 = r[1] - r[0], u3 = r[2] - r[0];
    const float k1 = d[0] * d[0] - r[0].SquareLength();
    const float f2 = -((d[1] * d[1] - r[1].SquareLength()) - k1) / 2.0f;
    const float f3 = -((d[2] * d[2] - r[2].SquareLength()) - k1) / 2.0f;
    // c = u2 × u3 is the direction of the line both planes share; which of its components are zero
    // picks the branch below.
    const salt::Vector3f c = u2.Cross(u3);

    salt::Vector3f cand1, cand2;
    bool twoCandidates = true;
    // A vertical c means all three landmarks share one height: x and y come by Cramer's rule with
    // determinant c.z, and z from the first sphere.
    if (c.x() == 0.0f && c.y() == 0.0f && c.z() != 0.0f)
    {
        twoCandidates = false;
        if (2.0f * c.z() == 0.0f)
        {
            std::cout << "error ocures!!! worldmodelupdate158" << std::endl;
            return previous;
        }
        const float x = (f2 * u3.y() - u2.y() * f3) / c.z();
        const float y = (u2.x() * f3 - u3.x() * f2) / c.z();
        const float h = d[0] * d[0] - (x - r[0].x()) * (x - r[0].x()) - (y - r[0].y()) * (y - r[0].y());
        // A negative h, from spheres that do not meet, is clamped so z lands at the first
        // landmark's height; the upper root is kept unless it leaves 0 to 1.
        const float sq = std::sqrt(std::max(0.0f, h));
        float z = r[0].z() + sq;
        if (z < 0.0f || z > 1.0f) z = r[0].z() - sq;
        cand1 = salt::Vector3f(x, y, z);
    }
    else if (c.x() != 0.0f)
    {
        // y and z linear in x
        const float y0 = (f2 * u3.z() - u2.z() * f3) / c.x(), y1 = c.y() / c.x();
        const float z0 = (u2.y() * f3 - u3.y() * f2) / c.x(), z1 = c.z() / c.x();
        const float ey = y0 - r[0].y(), ez = z0 - r[0].z();
        const float q2 = 1.0f + y1 * y1 + z1 * z1;
        const float q1 = 2.0f * (-r[0].x() + y1 * ey + z1 * ez);
        // Putting the line into the first sphere gives q2 x² + q1 x + q0 = 0; its two roots are
        // the candidates, equal when the discriminant is clamped at zero.
        const float q0 = r[0].x() * r[0].x() + ey * ey + ez * ez - d[0] * d[0];
        if (q2 == 0.0f || 2.0f * c.x() == 0.0f)
        {
            std::cout << "error ocures!!!worldmodelupdate173" << std::endl;
            return previous;
        }
        const float root = std::sqrt(std::max(0.0f, q1 * q1 - 4.0f * q2 * q0));
        const float xa = (-q1 + root) / (2.0f * q2), xb = (-q1 - root) / (2.0f * q2);
        cand1 = salt::Vector3f(xa, y0 + y1 * xa, z0 + z1 * xa);
        cand2 = salt::Vector3f(xb, y0 + y1 * xb, z0 + z1 * xb);
    }
    else
    {
        // Here c.x is zero, and c.y is zero only when all of c is, that is when the three
        // landmarks are collinear or repeated; the old pose is then returned.
        if (2.0f * c.y() == 0.0f)
        {
            std::cout << "error!!!worldmodelupdate187" << std::endl;
            return previous;
        }
        // x fixed, z linear in y
        const float x = (u2.z() * f3 - f2 * u3.z()) / c.y();
        const float z0 = (u3.x() * f2 - u2.x() * f3) / c.y(), z1 = c.z() / c.y();
        const float ex = x - r[0].x(), ez = z0 - r[0].z();
        const float q2 = 1.0f + z1 * z1;
        const float q1 = 2.0f * (-r[0].y() + z1 * ez);
        const float q0 = ex * ex + r[0].y() * r[0].y() + ez * ez - d[0] * d[0];
        const float root = std::sqrt(std::max(0.0f, q1 * q1 - 4.0f * q2 * q0));
        const float ya = (-q1 + root) / (2.0f * q2), yb = (-q1 - root) / (2.0f * q2);
        cand1 = salt::Vector3f(x, ya, z0 + z1 * ya);
        cand2 = salt::Vector3f(x, yb, z0 + z1 * yb);
    }

    salt::Vector3f p = cand1;
    if (twoCandidates)
    {
        // tw and tl give the candidate's side of the landmark plane, in world axes and in torso
        // axes from the camera; a rotation keeps that sign, so cand2 is taken when they disagree
        // or either is zero.
        const float tw = c.Dot(r[0] - p);
        // The candidates are camera positions: judge the torso-frame
        // triangle from the camera too.
        const float tl = (l[1] - l[0]).Cross(l[2] - l[0]).Dot(l[0] - GetCameraLocalPos());
        if (!(tw * tl > 0.0f)) p = cand2;
    }

    // With rows L of torso-frame positions and W of world offsets, W^T = R L^T for the wanted
    // rotation R, so a = W^T (L^-1)^T is R and b = W^-1 L is R^-T, which equals R for a true
    // rotation.
    const salt::Matrix lRows = Rows(l[0], l[1], l[2]);
    const salt::Matrix wRows = Rows(r[0] - p, r[1] - p, r[2] - p);
    salt::Matrix lInv = lRows, wInv = wRows;
    if (!InverseMatrix(lInv)) GetLog()->Error() << "(WorldModel) localize matrix inverse error" << std::endl;
    if (!InverseMatrix(wInv)) GetLog()->Error() << "(WorldModel) localize matrix inverse error" << std::endl;

    // A = Wc L'^T and B = W' Lc^T, with Wc = W^T and Lc = L^T.
    const salt::Matrix a = Mul3(Transpose3(wRows), Transpose3(lInv));
    const salt::Matrix b = Mul3(wInv, lRows);

    salt::Matrix result = salt::Matrix::GetIdentity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            // Each entry is the geometric mean of the two estimates with a's sign; opposite signs
            // clamp to zero. Example: a = 0.9 and b = 0.8 give 0.849.
            const float aij = a(i, j);
            if (aij == 0.0f)
            {
                result(i, j) = 0.0f;
                continue;
            }
            const float prod = std::max(0.0f, aij * b(i, j));
            const double sign = aij / std::fabs(static_cast<double>(aij));
            result(i, j) = static_cast<float>(sign * std::sqrt(static_cast<double>(prod)));
        }
    result.SetPos(p);
    return result;
}
