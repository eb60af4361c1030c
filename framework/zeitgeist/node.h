// A leaf that holds children, in the order they were added.
#ifndef ZEITGEIST_NODE_H
#define ZEITGEIST_NODE_H

#include "leaf.h"

namespace zeitgeist
{

class Node : public Leaf
{
public:
    explicit Node(const std::string& name = "<unnamed>") : Leaf(name) {}
    virtual ~Node() {}

    bool IsLeaf() const override { return false; }
    boost::shared_ptr<Leaf> GetChild(const std::string& name, bool recursive = false) override;
    TLeafList GetChildren() const override { return mChildren; }

    // Attach: sets the parent, then runs the child's OnLink.
    bool AddChildReference(const boost::shared_ptr<Leaf>& child);
    // Detach: runs the child's OnUnlink and clears its parent.
    bool RemoveChildReference(const boost::shared_ptr<Leaf>& child);
    void UnlinkChildren() override;

protected:
    TLeafList mChildren;
};

} // namespace zeitgeist

#endif
