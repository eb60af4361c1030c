// A world model attached in a core of its own, with its error log captured.
#ifndef TESTS_AGENT_WORLDMODEL_TESTUTIL_H
#define TESTS_AGENT_WORLDMODEL_TESTUTIL_H

#include "agent/worldmodel.h"
#include "framework/oxygen/sexpparser.h"
#include "framework/zeitgeist/core.h"
#include "framework/zeitgeist/logserver.h"
#include "framework/zeitgeist/scriptserver.h"

#include <iostream>
#include <sstream>
#include <string>

// Each environment gets a separate core with SexpParser registered at "/" and WorldModel under
// "orvex/". Its error log goes into `errors` instead of the console.
struct WorldModelEnv
{
    boost::shared_ptr<zeitgeist::Core> core;
    boost::shared_ptr<WorldModel> wm;
    std::ostringstream errors;

    WorldModelEnv()
    {
        core.reset(new zeitgeist::Core);
        core->Construct("");
        core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(SexpParser)), "/");
        core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(WorldModel)), "orvex/");
        core->GetLogServer()->RemoveStream(&std::cerr);
        core->GetLogServer()->RemoveStream(&std::cout);
        core->GetLogServer()->AddStream(&errors, zeitgeist::LogServer::eError);
        // The classes must be registered before New, because a world model created without the
        // parser class ends the process.
        wm = boost::dynamic_pointer_cast<WorldModel>(
            core->CreateContext()->New("orvex/WorldModel", "/sys/server/orvex1/worldmodel"));
    }
    ~WorldModelEnv()
    {
        // errors is declared after core, so it is destroyed first. Detaching it here keeps the log
        // server from holding a pointer to it.
        core->GetLogServer()->RemoveStream(&errors);
        core->Destruct();
    }

    // Parses message as the update does at the start of a cycle.
    void Parse(const std::string& message)
    {
        // Resets the vision flag and the foot forces and centres. Values from an earlier message
        // cannot then survive into one that lacks them.
        wm->receive_vision_info = false;
        wm->mLFForce = wm->mRFForce = wm->mLFCenter = wm->mRFCenter = salt::Vector3f(0, 0, 0);
        wm->ParseMessage(message);
    }

    // Counts newline characters, one for each logged error line.
    int ErrorLines() const
    {
        const std::string s = errors.str();
        int n = 0;
        for (char c : s) n += c == '\n';
        return n;
    }
};

// A perception message as the league server sends it in play-on, with
// vision and a team message.
inline std::string FullPerceptionMessage()
{
    // The game state gives unum 3, team right and PlayOn. The message also carries a hear entry,
    // gyro and accelerometer readings, every hinge joint, four goal and flag landmarks, the ball,
    // three players and both foot-force readings placed among the joints.
    return "(time (now 12.34))(GS (unum 3) (team right) (sl 0) (sr 1) (t 5.50) (pm PlayOn))"
           "(hear 5.40 -120.50 k,1.00,2.00,2135,4)"
           "(GYR (n torso) (rt 1.50 -2.25 0.75))(ACC (n torso) (a 0.10 -0.20 9.81))"
           "(HJ (n hj1) (ax 10.00))(HJ (n hj2) (ax -5.00))"
           "(See (G2R (pol 13.53 3.46 0.96)) (G1R (pol 13.54 12.16 0.86)) (F1R (pol 15.21 34.88 -1.90)) "
           "(F2R (pol 15.24 -19.46 -2.12)) (B (pol 3.04 7.49 -9.96)) "
           "(P (team Orvex) (id 2) (head (pol 4.00 10.00 2.00)) (rlowerarm (pol 4.10 11.00 -3.00)) "
           "(llowerarm (pol 4.20 9.00 -3.10)) (rfoot (pol 4.30 10.50 -8.00)) (lfoot (pol 4.40 9.50 -8.10))) "
           "(P (team Rival) (id 7) (head (pol 6.00 -20.00 1.50)) (lfoot (pol 6.10 -21.00 -5.00))) "
           "(P (team Rival) (id 3) (rfoot (pol 7.00 30.00 -4.00))))"
           "(HJ (n raj1) (ax -90.00))(HJ (n raj2) (ax 1.00))(HJ (n raj3) (ax 2.00))(HJ (n raj4) (ax 3.00))"
           "(HJ (n laj1) (ax -89.50))(HJ (n laj2) (ax -1.00))(HJ (n laj3) (ax -2.00))(HJ (n laj4) (ax -3.00))"
           "(HJ (n rlj1) (ax 0.10))(HJ (n rlj2) (ax 0.20))(HJ (n rlj3) (ax 0.30))(HJ (n rlj4) (ax 0.40))"
           "(HJ (n rlj5) (ax 0.50))(FRP (n rf) (c 0.01 -0.02 -0.03) (f 0.50 -0.25 22.59))(HJ (n rlj6) (ax 0.60))"
           "(HJ (n llj1) (ax -0.10))(HJ (n llj2) (ax -0.20))(HJ (n llj3) (ax -0.30))(HJ (n llj4) (ax -0.40))"
           "(HJ (n llj5) (ax -0.50))(FRP (n lf) (c -0.01 0.02 0.03) (f -0.50 0.25 22.61))(HJ (n llj6) (ax -0.60))";
}

#endif
