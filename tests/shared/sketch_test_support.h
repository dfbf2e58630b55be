/*
 * Turns a syntax tree into short JavaScript-like text by recursion. sketch starts an empty string
 * and passes it to sketchTo, which switches on the node's type and appends to that same string;
 * lists of children go through sketchList, which calls back into sketchTo for each entry. Text is
 * only ever appended, so it comes out in the order the tree is walked. A null child prints <null>
 * and a kind without a case prints its name in angle brackets, so an unexpected tree shows up as a
 * readable mismatch in a test.
 */
#pragma once
// A compact JavaScript-like rendering of the node kinds the shared builders produce, so tests can
// state expected trees as one readable line each. Not a printer: no precedence, no escaping,
// string literals shown with their cooked value, template literals with their raw text.

#include <string>

#include "syntax/ast/ast.h"

namespace jsx::shared::testing {

// Declared ahead because sketchTo and sketchList call each other.
inline void sketchList(std::string& out, const syntax::NodeList& list, const char* separator);

inline void sketchTo(std::string& out, const syntax::Node* node) {
  using namespace jsx::syntax;
  if (!node) {
    out += "<null>";
    return;
  }
  switch (node->type) {
    case NodeKind::Identifier:
      out += as<NodeKind::Identifier>(node)->name;
      return;
    case NodeKind::ThisExpression:
      out += "this";
      return;
    case NodeKind::Literal: {
      auto* lit = as<NodeKind::Literal>(node);
      if (lit->literalKind == LiteralKind::String) {
        out += '"';
        out += lit->value;
        out += '"';
      } else {
        out += lit->raw;
      }
      return;
    }
    case NodeKind::TemplateLiteral: {
      auto* tpl = as<NodeKind::TemplateLiteral>(node);
      out += '`';
      for (uint32_t i = 0; i < tpl->quasis.size(); ++i) {
        out += as<NodeKind::TemplateElement>(tpl->quasis[i])->raw;
        // The bound matters for the last quasi, which has no expression after it: quasis a and b
        // with the expression x give `a${x}b`.
        if (i < tpl->expressions.size()) {
          out += "${";
          sketchTo(out, tpl->expressions[i]);
          out += '}';
        }
      }
      out += '`';
      return;
    }
    case NodeKind::CallExpression: {
      auto* call = as<NodeKind::CallExpression>(node);
      if (node->flags & NodeFlags::Pure) out += "/* @__PURE__ */ ";
      // An arrow callee needs the parentheses: without them (() => x)() would print as () => x(),
      // an arrow whose body is the call.
      bool wrap = call->callee && call->callee->type == NodeKind::ArrowFunctionExpression;
      if (wrap) out += '(';
      sketchTo(out, call->callee);
      if (wrap) out += ')';
      out += '(';
      sketchList(out, call->arguments, ", ");
      out += ')';
      return;
    }
    case NodeKind::MemberExpression: {
      auto* member = as<NodeKind::MemberExpression>(node);
      sketchTo(out, member->object);
      if (member->computed) {
        out += '[';
        sketchTo(out, member->property);
        out += ']';
      } else {
        out += '.';
        sketchTo(out, member->property);
      }
      return;
    }
    case NodeKind::UnaryExpression: {
      auto* unary = as<NodeKind::UnaryExpression>(node);
      out += opText(unary->op);
      sketchTo(out, unary->argument);
      return;
    }
    case NodeKind::BinaryExpression:
    case NodeKind::LogicalExpression:
    case NodeKind::AssignmentExpression: {
      // The three kinds share the Binary layout, so one cast serves them. Nested operations print
      // without grouping, so a + b * c can stand for either tree.
      auto* b = cast<Binary>(node);
      sketchTo(out, b->left);
      out += ' ';
      out += opText(b->op);
      out += ' ';
      sketchTo(out, b->right);
      return;
    }
    case NodeKind::ArrayExpression:
      out += '[';
      sketchList(out, as<NodeKind::ArrayExpression>(node)->elements, ", ");
      out += ']';
      return;
    case NodeKind::ObjectExpression:
      out += "{ ";
      sketchList(out, as<NodeKind::ObjectExpression>(node)->properties, ", ");
      out += " }";
      return;
    case NodeKind::Property: {
      auto* property = as<NodeKind::Property>(node);
      // Looked up before the kind is known; fn is tested below because an ordinary property holds
      // some other expression as its value.
      auto* fn = as<NodeKind::FunctionExpression>(property->value);
      if (property->kind == "get") out += "get ";
      // A literal key goes in single quotes, unlike a string literal used as a value, which
      // sketchTo puts in double quotes.
      bool quoted = property->key && property->key->type == NodeKind::Literal;
      if (quoted) out += "'";
      if (quoted) {
        out += as<NodeKind::Literal>(property->key)->value;
        out += "'";
      } else {
        sketchTo(out, property->key);
      }
      // Only getters and methods print parameters and a body. A plain property holding a function
      // expression takes the other branch, where sketchTo has no case for it and prints the kind
      // name.
      if (fn && (property->kind == "get" || property->method)) {
        out += '(';
        sketchList(out, fn->params, ", ");
        out += ") ";
        sketchTo(out, fn->body);
      } else {
        out += ": ";
        sketchTo(out, property->value);
      }
      return;
    }
    case NodeKind::ArrowFunctionExpression: {
      auto* arrow = as<NodeKind::ArrowFunctionExpression>(node);
      out += '(';
      sketchList(out, arrow->params, ", ");
      out += ") => ";
      sketchTo(out, arrow->body);
      return;
    }
    case NodeKind::BlockStatement: {
      auto* block = as<NodeKind::BlockStatement>(node);
      out += "{ ";
      sketchList(out, block->body, " ");
      // The opening text already ends in a space, so an empty block becomes "{ }" and not one with
      // two spaces.
      out += block->body.empty() ? "}" : " }";
      return;
    }
    case NodeKind::ReturnStatement:
      out += "return ";
      sketchTo(out, as<NodeKind::ReturnStatement>(node)->argument);
      out += ';';
      return;
    case NodeKind::ExpressionStatement: {
      auto* statement = as<NodeKind::ExpressionStatement>(node);
      // A directive prints the text directiveText gives for it, not its expression, so it can't be
      // confused with an ordinary string statement.
      if (!directiveText(statement).empty()) {
        out += directiveText(statement);
      } else {
        sketchTo(out, statement->expression);
      }
      out += ';';
      return;
    }
    case NodeKind::VariableDeclaration: {
      auto* declaration = as<NodeKind::VariableDeclaration>(node);
      out += declaration->kind;
      out += ' ';
      for (uint32_t i = 0; i < declaration->declarations.size(); ++i) {
        if (i) out += ", ";
        auto* declarator = as<NodeKind::VariableDeclarator>(declaration->declarations[i]);
        sketchTo(out, declarator->id);
        if (declarator->init) {
          out += " = ";
          sketchTo(out, declarator->init);
        }
      }
      out += ';';
      return;
    }
    case NodeKind::ImportDeclaration: {
      auto* import = as<NodeKind::ImportDeclaration>(node);
      out += "import { ";
      for (uint32_t i = 0; i < import->specifiers.size(); ++i) {
        if (i) out += ", ";
        auto* specifier = as<NodeKind::ImportSpecifier>(import->specifiers[i]);
        // Both names are printed even when they are equal, so expected text always needs the "as"
        // part.
        sketchTo(out, specifier->imported);
        out += " as ";
        sketchTo(out, specifier->local);
      }
      out += " } from ";
      sketchTo(out, import->source);
      out += ';';
      return;
    }
    case NodeKind::ExportNamedDeclaration:
      out += "export ";
      sketchTo(out, as<NodeKind::ExportNamedDeclaration>(node)->declaration);
      return;
    case NodeKind::Program:
      sketchList(out, as<NodeKind::Program>(node)->body, "\n");
      return;
    default:
      out += '<';
      out += kindName(node->type);
      out += '>';
      return;
  }
}

inline void sketchList(std::string& out, const syntax::NodeList& list, const char* separator) {
  for (uint32_t i = 0; i < list.size(); ++i) {
    // The separator goes before each entry but the first, so an empty list adds nothing and no
    // separator trails.
    if (i) out += separator;
    sketchTo(out, list[i]);
  }
}

inline std::string sketch(const syntax::Node* node) {
  std::string out;
  sketchTo(out, node);
  return out;
}

}  // namespace jsx::shared::testing
