// Enumerations of the soccer simulation.
#ifndef SOCCER_SOCCERTYPES_H
#define SOCCER_SOCCERTYPES_H

// The values are written out, so each mode keeps its number even if entries are moved; PM_NONE is
// last at 17.
enum TPlayMode
{
    PM_BeforeKickOff = 0,
    PM_KickOff_Left = 1,
    PM_KickOff_Right = 2,
    PM_PlayOn = 3,
    PM_KickIn_Left = 4,
    PM_KickIn_Right = 5,
    PM_CORNER_KICK_LEFT = 6,
    PM_CORNER_KICK_RIGHT = 7,
    PM_GOAL_KICK_LEFT = 8,
    PM_GOAL_KICK_RIGHT = 9,
    PM_OFFSIDE_LEFT = 10,
    PM_OFFSIDE_RIGHT = 11,
    PM_GameOver = 12,
    PM_Goal_Left = 13,
    PM_Goal_Right = 14,
    PM_FREE_KICK_LEFT = 15,
    PM_FREE_KICK_RIGHT = 16,
    PM_NONE = 17
};

// TI_NONE is 0, so a zero-initialised index means no team.
enum TTeamIndex
{
    TI_NONE = 0,
    TI_LEFT = 1,
    TI_RIGHT = 2
};

#endif
