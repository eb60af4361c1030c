/*
 * Imports scene text in two passes. Reader first turns the whole text into a tree of Expr values.
 * Builder then walks the top-level statements, creating nodes through the core's class registry,
 * linking them under their parent and running their script functions with evaluated arguments.
 * Every problem is thrown as an ImportError with a line and a message and is caught once, in
 * ImportText, which rolls back the nodes made so far and logs the error.
 */
#include "rubysceneimporter.h"
#include "basenode.h"
#include "../zeitgeist/core.h"
#include "../zeitgeist/fileserver.h"
#include "../zeitgeist/logserver.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace oxygen
{

namespace
{

// One parsed expression: a list when isList is set, with its elements in items, otherwise a word
// in atom; line is where it starts and is used in error messages.
struct Expr
{
    bool isList = false;
    std::string atom;
    std::vector<Expr> items;
    int line = 0;
};

struct ImportError
{
    int line;
    std::string text;
};

const int gFormatVersion = 1;

// Text to a list of top-level expressions.
class Reader
{
public:
    // Keeps a reference to text, so the string must outlive the reader; ImportText builds and uses
    // the reader over its own argument within one expression.
    explicit Reader(const std::string& text) : mText(text) {}

    std::vector<Expr> ReadAll()
    {
        std::vector<Expr> out;
        for (;;)
        {
            SkipBlank();
            if (mPos >= mText.size()) return out;
            if (mText[mPos] == ')') throw ImportError{mLine, "unexpected ')'"};
            if (mText[mPos] != '(') throw ImportError{mLine, "expected '(' at top level"};
            out.push_back(Read());
        }
    }

private:
    void SkipBlank()
    {
        while (mPos < mText.size())
        {
            char c = mText[mPos];
            // Newlines are counted as they are passed; a comment stops before its newline, so that
            // newline is still counted on the next round.
            if (c == '\n') ++mLine;
            if (c == ';')
            {
                while (mPos < mText.size() && mText[mPos] != '\n') ++mPos;
                continue;
            }
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return;
            ++mPos;
        }
    }

    Expr Read()
    {
        Expr e;
        e.line = mLine;
        if (mText[mPos] == '(')
        {
            e.isList = true;
            ++mPos;
            for (;;)
            {
                SkipBlank();
                if (mPos >= mText.size()) throw ImportError{e.line, "missing ')' for the list opened here"};
                if (mText[mPos] == ')')
                {
                    ++mPos;
                    return e;
                }
                e.items.push_back(Read());
            }
        }
        while (mPos < mText.size())
        {
            char c = mText[mPos];
            if (c == '(' || c == ')' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
            e.atom += c;
            ++mPos;
        }
        return e;
    }

    const std::string& mText;
    size_t mPos = 0;
    int mLine = 1;
};

// Accepts only an atom that strtod consumes completely and that gives a finite result. '2.5m'
// leaves characters over and '1e999' overflows and sets errno, so both are refused and Value keeps
// them as text.
bool ParseNumber(const std::string& s, double& out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || errno != 0 || !std::isfinite(d)) return false;
    out = d;
    return true;
}

// Builds the nodes of checked expressions, recording what it made.
class Builder
{
public:
    Builder(const boost::shared_ptr<zeitgeist::Core>& core) : mCore(core) {}

    // A top-level statement or a child node.
    void Statement(const Expr& e, const boost::shared_ptr<zeitgeist::Node>& parent, bool topLevel)
    {
        // A statement is a non-empty list whose first element is a word; that word must be define
        // or node, since bare functions are only allowed inside a node.
        if (!e.isList || e.items.empty() || e.items[0].isList)
            throw ImportError{e.line, "expected a statement"};
        const std::string& head = e.items[0].atom;
        if (head == "define") Define(e);
        else if (head == "node") MakeNode(e, parent, topLevel);
        else throw ImportError{e.line, "function '" + head + "' outside a node"};
    }

    // Undoes nodes in reverse creation order. Only top-level nodes are recorded, and
    // UnlinkChildren on each one removes the nodes made below it.
    void RollBack()
    {
        for (auto i = mMade.rbegin(); i != mMade.rend(); ++i)
        {
            (*i)->UnlinkChildren();
            (*i)->Unlink();
        }
        mMade.clear();
    }

private:
    void Define(const Expr& e)
    {
        // The name must be '$' followed by at least one character. The value is evaluated now, so
        // it may use earlier names, and a repeated define overwrites the old value.
        if (e.items.size() != 3 || e.items[1].isList || e.items[1].atom.size() < 2 || e.items[1].atom[0] != '$')
            throw ImportError{e.line, "expected (define $Name value)"};
        mVars[e.items[1].atom] = Value(e.items[2]);
    }

    void MakeNode(const Expr& e, const boost::shared_ptr<zeitgeist::Node>& parent, bool topLevel)
    {
        if (e.items.size() < 3 || e.items[1].isList || e.items[2].isList)
            throw ImportError{e.line, "expected (node Class name ...)"};
        const std::string& cls = e.items[1].atom;
        const std::string& name = e.items[2].atom;
        // The name must be a single path component, because '/', '.' and '..' would address other
        // nodes.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
            throw ImportError{e.line, "bad node name '" + name + "'"};
        boost::shared_ptr<zeitgeist::Class> c = mCore->GetClass(cls);
        if (c.get() == nullptr) c = mCore->GetClass("oxygen/" + cls);
        if (c.get() == nullptr) throw ImportError{e.line, "unknown class '" + cls + "'"};
        boost::shared_ptr<zeitgeist::Leaf> leaf = boost::dynamic_pointer_cast<zeitgeist::Leaf>(c->Create());
        if (leaf.get() == nullptr) throw ImportError{e.line, "class '" + cls + "' makes no scene node"};
        // The duplicate check comes after creation, so on this error the new leaf is released
        // without ever having been linked.
        if (parent->GetChild(name).get() != nullptr) throw ImportError{e.line, "node '" + name + "' already exists"};
        leaf->SetName(name);
        parent->AddChildReference(leaf);
        // Recorded right after linking and before any function runs, so a function that fails
        // still gets this node rolled back.
        if (topLevel) mMade.push_back(leaf);

        // Child node statements are set aside and built after the loop, so every define and
        // function of this node runs first, even one written after a child.
        std::vector<const Expr*> children;
        for (size_t i = 3; i < e.items.size(); ++i)
        {
            const Expr& s = e.items[i];
            if (s.isList && !s.items.empty() && !s.items[0].isList && s.items[0].atom == "node")
                children.push_back(&s);
            else if (!s.isList || s.items.empty() || s.items[0].isList)
                throw ImportError{s.line, "expected a statement"};
            else if (s.items[0].atom == "define")
                Define(s);
            else
                Run(s, leaf);
        }
        boost::shared_ptr<zeitgeist::Node> asNode = boost::dynamic_pointer_cast<zeitgeist::Node>(leaf);
        for (const Expr* child : children)
        {
            if (asNode.get() == nullptr) throw ImportError{child->line, "node '" + name + "' cannot hold children"};
            Statement(*child, asNode, false);
        }
    }

    // Runs a function statement on leaf.
    void Run(const Expr& e, const boost::shared_ptr<zeitgeist::Leaf>& leaf)
    {
        const std::string& fn = e.items[0].atom;
        boost::shared_ptr<zeitgeist::Class> c = leaf->GetClass();
        zeitgeist::Class::TCmdProc proc = c.get() ? c->GetCmdProc(fn) : nullptr;
        if (proc == nullptr) throw ImportError{e.line, "unknown function '" + fn + "' of node '" + leaf->GetName() + "'"};
        zeitgeist::ParameterList args;
        for (size_t i = 1; i < e.items.size(); ++i) args.AddValue(Value(e.items[i]));
        zeitgeist::GCValue r = proc(leaf.get(), args);
        // Only a boolean false counts as failure; a result of any other type is taken as success.
        if (r.GetType() == zeitgeist::GCValue::eBool && !r.AsBool())
            throw ImportError{e.line, "function '" + fn + "' of node '" + leaf->GetName() + "' failed"};
    }

    // An argument: float, or text for a word.
    boost::any Value(const Expr& e)
    {
        // A word is tried first as a number, then as a $Name, and is otherwise kept as text, so
        // '-' and 'abc' become text.
        if (!e.isList)
        {
            double d;
            if (ParseNumber(e.atom, d)) return static_cast<float>(d);
            if (!e.atom.empty() && e.atom[0] == '$')
            {
                auto v = mVars.find(e.atom);
                if (v == mVars.end()) throw ImportError{e.line, "undefined name '" + e.atom + "'"};
                return v->second;
            }
            return e.atom;
        }
        if (e.items.empty() || e.items[0].isList) throw ImportError{e.line, "expected an arithmetic list"};
        const std::string& op = e.items[0].atom;
        std::vector<double> a;
        // Operands are evaluated recursively, so lists nest: (* 2 (+ 1 $w)) with $w defined as 3
        // gives 8. An operand that is text, including a $Name bound to text, is refused.
        for (size_t i = 1; i < e.items.size(); ++i)
        {
            boost::any v = Value(e.items[i]);
            const float* f = boost::any_cast<float>(&v);
            if (f == nullptr) throw ImportError{e.items[i].line, "'" + op + "' needs numbers"};
            a.push_back(*f);
        }
        double r = 0.0;
        // '+' and '*' take one or more operands, '-' takes one or two, and '/' takes exactly two;
        // (+) or (- 1 2 3) fall through to the error below.
        if (op == "+" && !a.empty())
            for (double x : a) r += x;
        else if (op == "*" && !a.empty())
        {
            r = 1.0;
            for (double x : a) r *= x;
        }
        else if (op == "-" && a.size() == 1) r = -a[0];
        else if (op == "-" && a.size() == 2) r = a[0] - a[1];
        else if (op == "/" && a.size() == 2)
        {
            if (a[1] == 0.0) throw ImportError{e.line, "division by zero"};
            r = a[0] / a[1];
        }
        else throw ImportError{e.line, "bad arithmetic list '" + op + "'"};
        // The result is computed in double from float operands and checked before it is narrowed
        // to float; (/ 1 3) gives about 0.3333333.
        if (!std::isfinite(r)) throw ImportError{e.line, "number out of range"};
        return static_cast<float>(r);
    }

    boost::shared_ptr<zeitgeist::Core> mCore;
    std::map<std::string, boost::any> mVars;
    std::vector<boost::shared_ptr<zeitgeist::Leaf> > mMade;
};

} // namespace

// The extra parameters are ignored. A missing file server, a name the server cannot locate and a
// file that fails to open all end in the same log message.
bool RubySceneImporter::ImportScene(const std::string& fileName, const boost::shared_ptr<BaseNode>& root,
                                    const zeitgeist::ParameterList&)
{
    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    boost::shared_ptr<zeitgeist::FileServer> fs = core.get() ? core->GetFileServer() : boost::shared_ptr<zeitgeist::FileServer>();
    std::string full;
    std::ifstream file;
    if (fs.get() != nullptr && fs->Locate(fileName, full)) file.open(full.c_str(), std::ios::binary);
    if (!file)
    {
        GetLog()->Error() << "(RubySceneImporter) ERROR: cannot open scene file '" << fileName << "'\n";
        GetLog()->flush();
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ImportText(text.str(), fileName, root);
}

bool RubySceneImporter::ImportText(const std::string& text, const std::string& name,
                                   const boost::shared_ptr<BaseNode>& root)
{
    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    if (root.get() == nullptr || core.get() == nullptr)
    {
        GetLog()->Error() << "(RubySceneImporter) ERROR: no node to import '" << name << "' into\n";
        GetLog()->flush();
        return false;
    }
    Builder builder(core);
    try
    {
        std::vector<Expr> all = Reader(text).ReadAll();
        // Reading finishes before any node is made, so a syntax error leaves nothing to roll back.
        if (all.empty()) throw ImportError{1, "empty scene file"};
        const Expr& h = all[0];
        double version = 0;
        if (h.items.size() != 2 || h.items[0].isList || h.items[0].atom != "OrvexScene" || h.items[1].isList ||
            !ParseNumber(h.items[1].atom, version))
            throw ImportError{h.line, "expected the header (OrvexScene " + std::to_string(gFormatVersion) + ")"};
        // The version is compared as a number, so (OrvexScene 1.0) is accepted as well as
        // (OrvexScene 1).
        if (version != gFormatVersion) throw ImportError{h.line, "unsupported format version " + h.items[1].atom};
        for (size_t i = 1; i < all.size(); ++i) builder.Statement(all[i], root, true);
    }
    catch (const ImportError& err)
    {
        builder.RollBack();
        GetLog()->Error() << "(RubySceneImporter) ERROR: " << name << ":" << err.line << ": " << err.text << "\n";
        GetLog()->flush();
        return false;
    }
    return true;
}

void CLASS(RubySceneImporter)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Leaf); }

} // namespace oxygen
