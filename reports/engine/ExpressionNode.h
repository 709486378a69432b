#pragma once
// The parsed form of an expression, shared by the evaluator and the SQL compiler.
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

struct ExpressionNode {
    enum Kind { Literal, Field, Parameter, Special, Call, Binary, Negate, Not, Conditional } kind;
    QVariant literal;
    QString name;    // field, parameter, special, function, or the operator
    QString termKey; // sum, count, running: the term's key
    std::vector<std::shared_ptr<const ExpressionNode>>
        children;  // sum, count, running: value, condition (either may be null)
    int depth = 1; // of the tree below and including this node
};

using ExpressionNodePtr = std::shared_ptr<const ExpressionNode>;

inline bool isAggregate(const ExpressionNode& node)
{
    return node.kind == ExpressionNode::Call
           && (node.name == u"sum" || node.name == u"count" || node.name == u"running");
}
