#include "pipeline/pipeline.h"

#include <algorithm>

#include "dom/dom_transformer.h"
#include "pipeline/jsx_finder.h"
#include "pipeline/source_type.h"
#include "shared/helpers.h"
#include "syntax/parser.h"
#include "syntax/printer.h"

namespace jsx::pipeline {
namespace {

const char* modeLabel(GenerateMode mode) {
  switch (mode) {
    case GenerateMode::Dom:
      return "DOM";
    case GenerateMode::Ssr:
      return "SSR";
    case GenerateMode::Universal:
      return "universal";
    case GenerateMode::Dynamic:
      return "dynamic";
  }
  return "?";
}

/// A mode without a transformer in this build cannot compile JSX; it fails at the first element.
Status withoutTransformer(GenerateMode mode, const syntax::Node* firstJsx) {
  return genericFailure(std::string("The ") + modeLabel(mode) + " output mode is not available in this build",
                        static_cast<long>(firstJsx->span.start));
}

/// The DOM transform and the printing fused: each top-level statement is rewritten and printed
/// at once, while its nodes are still in the cache (a large module's tree is tens of megabytes,
/// and walking it twice from memory cost a fifth of the call). The imports and templates the
/// rewrite gathers go in after the directives at the end.
Result<syntax::PrintOutput> transformAndPrintDom(syntax::Arena& arena, std::string_view code,
                                                 const std::string& moduleName,
                                                 const TransformOptions& options, syntax::ParseResult& parsed,
                                                 const syntax::PrintOptions& print) {
  syntax::Program* program = parsed.program;
  dom::DomTransformer transformer(
      arena, code, moduleName,
      resolveDomOptions(options, options.builtIns.value_or(std::vector<std::string>{})));
  syntax::StreamPrinter printer(program, code, parsed.comments, print);
  const syntax::NodeList& body = program->body;
  const uint32_t directives = shared::leadingDirectives(body);
  syntax::NodeList out;
  transformer.beginStatements();
  for (uint32_t i = 0; i < body.size(); ++i) {
    transformer.transformStatement(body[i], out);
    if (transformer.error()) break;
    if (i == directives) printer.markHeader();
    for (syntax::Node* statement : out) printer.statement(statement);
    out.erase(0, out.size());
  }
  transformer.endStatements();
  if (transformer.error()) return genericFailure(*transformer.error(), transformer.errorOffset());
  syntax::NodeList header;
  syntax::NodeList footer;
  transformer.runtimeStatements(header, footer);
  return printer.finish(header, footer);
}

// ---- Mode dispatch: the one place that maps a mode to its transformer (and prints). ----
/// Modes without a transformer search the tree for the first JSX node: the parser's flag may
/// come from a speculative parse that was rolled back, and such a module still passes through.
Status runWithoutTransformer(GenerateMode mode, syntax::Program* program) {
  JsxFinder finder;
  bool found = finder.find(program);
  if (finder.overflowed()) return genericFailure(syntax::kNestedTooDeeply);
  if (!found) return {};
  return withoutTransformer(mode, finder.first());
}

Result<syntax::PrintOutput> transformAndPrint(GenerateMode mode, syntax::Arena& arena, std::string_view code,
                                              const std::string& moduleName, const TransformOptions& options,
                                              syntax::ParseResult& parsed,
                                              const syntax::PrintOptions& print) {
  Status status;
  switch (mode) {
    case GenerateMode::Dom:
      return transformAndPrintDom(arena, code, moduleName, options, parsed, print);
    case GenerateMode::Ssr:
    case GenerateMode::Universal:
      status = runWithoutTransformer(mode, parsed.program);
      break;
    case GenerateMode::Dynamic: {
      // Without a renderer named "dom" this is universal mode; with one, the universal
      // transformer embeds a DOM transformer for the claimed tags. Both need the universal side.
      std::optional<DynamicConfiguration> config = selectDynamicConfiguration(options, moduleName);
      (void)config;
      status = runWithoutTransformer(mode, parsed.program);
      break;
    }
  }
  if (!status) return status.error();
  return syntax::print(parsed.program, code, parsed.comments, print);
}

}  // namespace

Result<TransformResult> transform(std::string_view code, const TransformOptions& options) {
  syntax::Arena arena(syntax::Arena::firstChunkFor(code.size()));
  return transformIn(arena, code, options);
}

Result<TransformResult> transformIn(syntax::Arena& arena, std::string_view code,
                                    const TransformOptions& options) {
  Result<syntax::SourceType> type = sourceTypeFromFilename(options.filename);
  if (!type) return type.error();

  syntax::ParseResult parsed = syntax::parse(arena, code, *type);
  if (!parsed.diagnostics.empty()) {
    const syntax::Diagnostic& first = parsed.diagnostics[0];
    return genericFailure(std::string(first.message), static_cast<long>(first.span.start));
  }

  if (!options.moduleName) return genericFailure(kModuleNameRequired);
  std::optional<GenerateMode> mode = generateMode(options);
  if (!mode) return genericFailure(kUnknownMode);

  syntax::PrintOptions print;
  print.sourceMap = options.sourceMap && *options.sourceMap;
  print.sourceName = options.filename ? std::string_view(*options.filename) : std::string_view("input.jsx");

  // Every mode prints a module without JSX unchanged, so such a module (utilities, stores, types)
  // skips the transformer; the parser tells, so no walk is spent on finding out.
  Result<syntax::PrintOutput> printed =
      parsed.hasJsx ? transformAndPrint(*mode, arena, code, *options.moduleName, options, parsed, print)
                    : syntax::print(parsed.program, code, parsed.comments, print);
  if (!printed) return printed.error();

  TransformResult result;
  result.code = std::move(printed->code);
  if (print.sourceMap) result.map = std::move(printed->map);
  return result;
}

}  // namespace jsx::pipeline
