// Type queries across documents: a chain of deferred facts of
// state.range(0) links spread over three documents (x0 = x1; x1 = x2(); ...),
// asked from its first name after the guards are emptied, as hover does; and
// queries over the facts of three parsed generated scripts.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Compile.h"
#include "ScriptGenerator.h"
#include "WorkSpaceQuery.h"

namespace {

// Stands in for a workspace of several documents: each query goes to every Compile in turn, and
// all of them add to the same result vectors. While an instance lives it is the registered
// workspace query. The benchmarks first fill the documents with facts, by hand or by parsing
// generated scripts, and only then time the loop, where the guards are emptied before each query.
class Documents final : public IWorkSpaceQuery {
 public:
  // The earlier query object is read before the body registers this one; read afterwards, the
  // pointer saved would be this object's own.
  explicit Documents(int n) : m_saved(RegisteredWorkSpaceQuery()) {
    for (int i = 0; i < n; ++i) docs.push_back(std::make_unique<Compile>(nullptr));
    RegisterWorkSpaceQuery(this);
  }
  // Runs before the documents are destroyed, so the registration stops pointing here while they
  // still exist. Nested instances must end in reverse order for the right one to come back.
  ~Documents() { RegisterWorkSpaceQuery(m_saved); }

  void FindProStructType(std::string& name, std::vector<std::string>& classTypes,
                         std::vector<std::string>* baseTypes) override {
    for (auto& d : docs) d->FindProStructType(name, classTypes, baseTypes);
  }
  void FindFuncReturnType(std::string& name, std::vector<std::string>& classTypes,
                          std::vector<std::string>* baseTypes) override {
    for (auto& d : docs) d->FindFuncReturnType(name, classTypes, baseTypes);
  }
  void FindFuncParmType(const std::string& name, int index, std::vector<std::string>& classTypes,
                        std::vector<std::string>* baseTypes) override {
    for (auto& d : docs) d->FindFuncParmType(name, index, classTypes, baseTypes);
  }
  void ClearTypeFindSet() override {
    // Each document keeps guards of its own, so all have to be emptied.
    for (auto& d : docs) d->ClearFindSets();
  }

  std::vector<std::unique_ptr<Compile>> docs;

 private:
  IWorkSpaceQuery* m_saved;
};

void BM_ChainQuery(benchmark::State& state) {
  const int links = static_cast<int>(state.range(0));
  Documents ws(3);
  for (int i = 0; i < links; ++i) {
    // Neighbouring links land in different documents: x0 in 0, x1 in 1, x2 in 2, x3 in 0 again.
    Compile& doc = *ws.docs[static_cast<size_t>(i % 3)];
    ProStruct x;
    x.name = "x" + std::to_string(i);
    const std::string next = "x" + std::to_string(i + 1);
    doc.AddProAssignInfo(&x, next, "", false, "", -1);
    // The same name also gets a fact as a function, leading to the same next name.
    doc.AddFuncReturnInfo(x.name, next, false, "", -1);
  }
  ProStruct last;
  last.name = "x" + std::to_string(links);
  // The only class in the chain. With 1,000 links the last one, x999, lies in document 0 (999 %
  // 3), the document that also holds x1000.
  ws.docs[0]->AddProAssignType(&last, {"End"}, false);
  for (auto _ : state) {
    ws.ClearTypeFindSet();
    std::vector<std::string> classes, bases;
    // Made anew each time because the query takes the name by non-const reference.
    std::string first = "x0";
    ws.FindProStructType(first, classes, &bases);
    benchmark::DoNotOptimize(classes.size());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * links);
}
BENCHMARK(BM_ChainQuery)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every variable and function name of three parsed scripts of 2,000 lines,
// each asked once after the guards are emptied.
void BM_ScriptQueries(benchmark::State& state) {
  Documents ws(3);
  std::vector<std::string> proNames, funcNames;
  for (int i = 0; i < 3; ++i) {
    const std::string text = GenerateScript(2000 + i);
    ws.docs[static_cast<size_t>(i)]->Init(text.data(), text.size());
    // The names are the keys the parse has filled in, so this must follow Init. A name found in
    // two documents is listed, and asked, twice.
    for (const auto& e : ws.docs[static_cast<size_t>(i)]->m_proAssignInfos)
      proNames.push_back(e.first);
    for (const auto& e : ws.docs[static_cast<size_t>(i)]->m_funcReturnInfos)
      funcNames.push_back(e.first);
  }
  for (auto _ : state) {
    size_t found = 0;
    for (std::string& name : proNames) {
      // Emptied for each name, so that no query depends on those before it; the time measured
      // includes this.
      ws.ClearTypeFindSet();
      std::vector<std::string> classes, bases;
      ws.FindProStructType(name, classes, &bases);
      found += classes.size() + bases.size();
    }
    for (std::string& name : funcNames) {
      ws.ClearTypeFindSet();
      std::vector<std::string> classes, bases;
      ws.FindFuncReturnType(name, classes, &bases);
      found += classes.size() + bases.size();
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(proNames.size() + funcNames.size()));
}
BENCHMARK(BM_ScriptQueries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
