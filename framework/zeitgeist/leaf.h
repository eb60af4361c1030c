// A named node of the object tree without children.
#ifndef ZEITGEIST_LEAF_H
#define ZEITGEIST_LEAF_H

#include "object.h"
#include <list>
#include <string>

namespace zeitgeist
{

class Node;

class Leaf : public Object
{
public:
    typedef std::list<boost::shared_ptr<Leaf> > TLeafList;

    explicit Leaf(const std::string& name = "<unnamed>") : mName(name) {}
    virtual ~Leaf() {}

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }

    boost::weak_ptr<Node>& GetParent() { return mParent; }
    const boost::weak_ptr<Node>& GetParent() const { return mParent; }
    void SetParent(const boost::shared_ptr<Node>& parent) { mParent = parent; }

    // Absolute path; a node's path ends with "/".
    std::string GetFullPath() const;

    virtual bool IsLeaf() const { return true; }
    virtual boost::shared_ptr<Leaf> GetChild(const std::string& name, bool recursive = false);
    virtual TLeafList GetChildren() const { return TLeafList(); }

    // First child (or descendant when recursive) whose class is named name.
    boost::shared_ptr<Leaf> GetChildOfClass(const std::string& name, bool recursive = false);
    // First child (or descendant) whose class or one of its bases is named name.
    boost::shared_ptr<Leaf> GetChildSupportingClass(const std::string& name, bool recursive = false);

    // Detach from the parent (runs OnUnlink).
    void Unlink();
    virtual void UnlinkChildren() {}

    // Called when attached to (detached from) a parent.
    virtual void OnLink() {}
    virtual void OnUnlink() {}

protected:
    std::string mName;
    boost::weak_ptr<Node> mParent;
};

} // namespace zeitgeist

#endif
