// Joint anchors measured on the in-process robot, and the initial poses.
#include "worldmodel.h"
#include "../utils/anglewrap.h"
#include <cmath>

void WorldModel::SetupRobotPartMatrixMap(float angle)
{
    if (!std::isfinite(angle)) angle = 0.0f;
    angle = NormalizeAngleDeg(angle);
    const float rad = static_cast<float>(angle * (3.141592653589793 / 180.0));
    const salt::Matrix pose = salt::Matrix::RotationZ(rad);

    mRobotPartMatrixMap.clear();
    for (int part = PART_HEAD; part <= PART_RFOOT; ++part) mRobotPartMatrixMap[RobotPart(part)] = pose;
}
