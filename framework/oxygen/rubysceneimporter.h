// Importer of the robot scene files. A scene file is a list of
// S-expressions (";" starts a comment to the end of the line):
//
//   (OrvexScene 1)                      header, format version 1
//   (define $Name expression)           a named number or text
//   (node Class name statement...)      a node below the current one
//   (function argument...)              a script function of the current node
//
// Node classes are registry names ("Transform" also finds
// "oxygen/Transform"). An argument is a number, a $Name, an arithmetic list
// (+ a b ...), (- a b), (- a), (* a b ...), (/ a b), or else a text. A
// node's functions run in file order, before its child nodes are made; a
// function answering false is an error.
//
// The whole file is read and checked before anything is built; a failure
// while building removes every node already made, so an import either
// succeeds completely or leaves the scene as it was. Errors go to the log
// with the file name and line.
#ifndef OXYGEN_RUBYSCENEIMPORTER_H
#define OXYGEN_RUBYSCENEIMPORTER_H

#include "../zeitgeist/class.h"
#include "../zeitgeist/leaf.h"
#include "../zeitgeist/parameterlist.h"
#include <string>

namespace oxygen
{

class BaseNode;

class RubySceneImporter : public zeitgeist::Leaf
{
public:
    // Imports fileName (found through the file server) below root.
    bool ImportScene(const std::string& fileName, const boost::shared_ptr<BaseNode>& root,
                     const zeitgeist::ParameterList& parameters);
    // Imports scene text; name is used in error messages.
    bool ImportText(const std::string& text, const std::string& name, const boost::shared_ptr<BaseNode>& root);
};

DECLARE_CLASS(RubySceneImporter);

} // namespace oxygen

#endif
