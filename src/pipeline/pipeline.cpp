#include "pipeline/pipeline.h"

#include <algorithm>
#include <memory>
#include <variant>

#include "dom/dom_transformer.h"
#include "pipeline/source_type.h"
#include "shared/helpers.h"
#include "shared/program_walk.h"
#include "ssr/ssr_transformer.h"
#include "syntax/parser/parser.h"
#include "syntax/printer/printer.h"
#include "universal/universal_transformer.h"

namespace jsx::pipeline {
namespace {

/// Where a call's transformer lives: on the stack of the call, made in place for its mode.
using TransformerSlot =
    std::variant<std::monostate, dom::DomTransformer, ssr::SsrTransformer, universal::UniversalTransformer>;

/// Universal output whose "dom" renderer's tags are compiled by an embedded DOM transformer;
/// without such a renderer, universal output itself.
shared::ProgramWalk& makeDynamicTransformer(TransformerSlot& slot, syntax::Arena& arena,
                                            std::string_view code, const syntax::JsxPresence& jsx,
                                            const std::string& moduleName, const TransformOptions& options) {
  universal::DomSide domSide;
  if (std::optional<DynamicConfiguration> dynamic = selectDynamicConfiguration(options, moduleName)) {
    domSide.elements = std::move(dynamic->elements);
    domSide.transformer =
        std::make_unique<dom::DomTransformer>(arena, code, jsx, dynamic->domModuleName, dynamic->dom);
  }
  return slot.emplace<universal::UniversalTransformer>(arena, code, jsx, moduleName,
                                                       resolveUniversalOptions(options), std::move(domSide));
}

/// The one place that maps a mode to its transformer, made in `slot`.
shared::ProgramWalk& makeTransformer(TransformerSlot& slot, GenerateMode mode, syntax::Arena& arena,
                                     std::string_view code, const syntax::JsxPresence& jsx,
                                     const std::string& moduleName, const TransformOptions& options) {
  switch (mode) {
    case GenerateMode::Dom:
      return slot.emplace<dom::DomTransformer>(
          arena, code, jsx, moduleName,
          resolveDomOptions(options, options.builtIns.value_or(std::vector<std::string>{})));
    case GenerateMode::Ssr:
      return slot.emplace<ssr::SsrTransformer>(arena, code, jsx, moduleName, resolveSsrOptions(options));
    case GenerateMode::Universal:
      return slot.emplace<universal::UniversalTransformer>(arena, code, jsx, moduleName,
                                                           resolveUniversalOptions(options));
    case GenerateMode::Dynamic:
      break;
  }
  return makeDynamicTransformer(slot, arena, code, jsx, moduleName, options);
}

/// The transform and the printing fused: each top-level statement is rewritten and printed at
/// once, while its nodes are still in the cache (a large module's tree is tens of megabytes, and
/// walking it twice from memory cost a fifth of the call). The runtime statements the rewrite
/// gathers go in after the directives at the end (they map nowhere, so the map only gains
/// their lines).
Result<syntax::PrintOutput> transformAndPrint(GenerateMode mode, syntax::Arena& arena, std::string_view code,
                                              const std::string& moduleName, const TransformOptions& options,
                                              syntax::ParseResult& parsed,
                                              const syntax::PrintOptions& print) {
  TransformerSlot slot;
  shared::ProgramWalk* transformer =
      &makeTransformer(slot, mode, arena, code, parsed.jsx, moduleName, options);
  syntax::Program* program = parsed.program;
  syntax::StreamPrinter printer(program, code, parsed.comments, print);
  const syntax::NodeList& body = program->body;
  const uint32_t directives = shared::leadingDirectives(body);
  syntax::NodeList out;
  transformer->beginStatements();
  for (uint32_t i = 0; i < body.size(); ++i) {
    transformer->transformStatement(body[i], out);
    if (transformer->error()) break;
    if (i == directives) printer.markHeader();
    for (syntax::Node* statement : out) printer.statement(statement);
    out.erase(0, out.size());
  }
  transformer->endStatements();
  if (const std::optional<TransformError>& error = transformer->error()) return *error;
  syntax::NodeList header;
  syntax::NodeList footer;
  transformer->runtimeStatements(header, footer);
  return printer.finish(header, footer);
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
      parsed.jsx.any() ? transformAndPrint(*mode, arena, code, *options.moduleName, options, parsed, print)
                       : syntax::print(parsed.program, code, parsed.comments, print);
  if (!printed) return printed.error();

  TransformResult result;
  result.code = std::move(printed->code);
  if (print.sourceMap) result.map = std::move(printed->map);
  return result;
}

}  // namespace jsx::pipeline
