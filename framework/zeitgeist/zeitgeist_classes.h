// Class objects of the framework's own tree classes.
#ifndef ZEITGEIST_ZEITGEIST_CLASSES_H
#define ZEITGEIST_ZEITGEIST_CLASSES_H

#include "class.h"
#include "fileserver.h"
#include "logserver.h"
#include "node.h"
#include "scriptserver.h"

namespace zeitgeist
{
DECLARE_CLASS(Leaf);
DECLARE_CLASS(Node);
DECLARE_CLASS(LogServer);
DECLARE_CLASS(FileServer);
DECLARE_CLASS(ScriptServer);
} // namespace zeitgeist

#endif
