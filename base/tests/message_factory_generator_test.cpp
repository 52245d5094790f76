#include "base/binding/message_factory_generator.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/lang/console.h"
#include "base/log/console_logger.h"
#include "base/log/logger_factory.h"

namespace GenTest {

using namespace CommonLang;

// Records whose stream form does not matter here.
class RecordBase : public Object, public IExternalizable {
 public:
  void WriteExternal(IOutputStream&) override {}
  void ReadExternal(IInputStream&) override {}
};

#define GEN_TEST_RECORD(Name)      \
  class Name : public RecordBase { \
    CL_REFLECT(Name)               \
  };

GEN_TEST_RECORD(Early)
GEN_TEST_RECORD(DupA)
GEN_TEST_RECORD(DupB)
GEN_TEST_RECORD(AttrBase)
GEN_TEST_RECORD(Gen1)
GEN_TEST_RECORD(Gen2)
GEN_TEST_RECORD(Fixed20)
GEN_TEST_RECORD(NoAttr)
GEN_TEST_RECORD(Listed)
GEN_TEST_RECORD(TwiceA)
GEN_TEST_RECORD(TwiceB)
GEN_TEST_RECORD(TwiceLate)

class AttrSub : public AttrBase {
  CL_REFLECT(AttrSub)
};

class NoCtor : public RecordBase {
  CL_REFLECT(NoCtor)
  explicit NoCtor(int32_t v) : value(v) {}
  int32_t value;
};

// Carries the attribute but is no record.
class Plain : public Object {
  CL_REFLECT(Plain)
};

CL_TYPE(Early, "RegistryTest.Early", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x10);
}
CL_TYPE(DupA, "RegistryTest.DupA", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x8131);
}
CL_TYPE(DupB, "RegistryTest.DupB", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x8131);
}
CL_TYPE(AttrBase, "RegistryTest.AttrBase", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x30);
}
CL_TYPE(AttrSub, "RegistryTest.AttrSub", AttrBase) {}
CL_TYPE(Gen1, "RegistryTest.Gen1", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0);
}
CL_TYPE(Gen2, "RegistryTest.Gen2", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0);
}
CL_TYPE(Fixed20, "RegistryTest.Fixed20", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x20);
}
CL_TYPE(NoAttr, "RegistryTest.NoAttr", IExternalizable) {}
CL_TYPE(Listed, "RegistryTest.Listed", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x20001);
}
CL_TYPE(TwiceA, "RegistryTest.TwiceA", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x60);
}
CL_TYPE(TwiceB, "RegistryTest.TwiceB", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x61);
}
CL_TYPE(TwiceLate, "RegistryTest.TwiceLate", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x62);
}
CL_TYPE(NoCtor, "RegistryTest.NoCtor", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x40);
  t.Constructor<int32_t>();
}
CL_TYPE(Plain, "RegistryTest.Plain") {
  t.Attr<MessageTypeAttribute>(0x50);
}

// Cheap type descriptions, for modules of hundreds of classes.
class Shells {
 public:
  // An IExternalizable class with a parameterless constructor and the
  // attribute `id`.
  const TypeMeta& Record(const std::string& fullName, int32_t id) {
    return Make(fullName, TypeKind::Class, true, true, id);
  }
  const TypeMeta& Unattributed(const std::string& fullName) {
    return Make(fullName, TypeKind::Class, true, true, std::nullopt);
  }
  const TypeMeta& NotRecord(const std::string& fullName, int32_t id) {
    return Make(fullName, TypeKind::Class, false, true, id);
  }
  const TypeMeta& WithoutConstructor(const std::string& fullName, int32_t id) {
    return Make(fullName, TypeKind::Class, true, false, id);
  }
  const TypeMeta& Interface(const std::string& fullName, int32_t id) {
    return Make(fullName, TypeKind::Interface, true, false, id);
  }

 private:
  const TypeMeta& Make(const std::string& fullName, TypeKind kind, bool record, bool constructible,
                       std::optional<int32_t> id) {
    TypeMeta::Shell shell;
    shell.name = fullName.substr(fullName.rfind('.') + 1);
    shell.fullName = fullName;
    shell.kind = kind;
    shell.abstract = kind == TypeKind::Interface;
    if (record) shell.supertypes.push_back(&IExternalizable::StaticType());
    if (constructible) shell.constructor = []() -> Ref<Object> { return New<Listed>(); };
    auto meta = std::make_unique<TypeMeta>(std::move(shell));
    if (id)
      meta->AddAttribute([v = *id]() -> Ref<Attribute> { return New<MessageTypeAttribute>(v); });
    mTypes.push_back(std::move(meta));
    return *mTypes.back();
  }

  std::vector<std::unique_ptr<TypeMeta>> mTypes;
};

using IdList = std::vector<std::pair<int32_t, std::string>>;

IdList IdsOf(const MessageFactoryGenerator& registry) {
  IdList out;
  registry.ForEach(
      [&](int32_t id, const TypeMeta* type) { out.emplace_back(id, type->FullName()); });
  return out;
}

class MessageFactoryGeneratorTest : public ::testing::Test {
 protected:
  // A module of its own, invisible to the rest of the test binary.
  template <class... T>
  const CodeModule& Module(const std::string& name) {
    mModules.push_back(std::make_unique<CodeModule>(name));
    mModules.back()->Add<T...>();
    return *mModules.back();
  }
  CodeModule& EmptyModule(const std::string& name) {
    mModules.push_back(std::make_unique<CodeModule>(name));
    return *mModules.back();
  }
  static void Regist(MessageFactoryGenerator& registry, std::vector<const CodeModule*> modules) {
    registry.RegistAssembly(modules);
  }

  ScopedConsoleCapture mConsole;
  Shells mShells;
  std::vector<std::unique_ptr<CodeModule>> mModules;
  MessageFactoryGenerator mRegistry;
};

TEST_F(MessageFactoryGeneratorTest, AttributeIsDescribed) {
  const TypeMeta& type = TypeOf<MessageTypeAttribute>();
  EXPECT_EQ(type.FullName(), "CommonLang.MessageTypeAttribute");
  EXPECT_TRUE(Attribute::StaticType().IsAssignableFrom(type));
  const Dyn made = type.CreateInstance(std::vector<Dyn>{Dyn(int32_t{0x20})});
  EXPECT_EQ(DynCast<int32_t>(type.GetProperty("MessageTypeID")->GetValue(made.ObjectRef().get())),
            0x20);
}

TEST_F(MessageFactoryGeneratorTest, NumbersClassesWithoutFixedIdByPosition) {
  Regist(mRegistry, {&Module<Gen1, Fixed20, NoAttr, Plain, Gen2>("RegistryTest.Numbering")});

  EXPECT_EQ(mConsole.TakeLines(),
            std::vector<std::string>{
                "MessageFactoryGenerator - Get Assembly Types : RegistryTest.Numbering"});
  // Id 0 sorts first; equal ids keep the module's order.
  EXPECT_EQ(IdsOf(mRegistry), (IdList{{INT32_MIN, "RegistryTest.Gen1"},
                                      {INT32_MIN + 1, "RegistryTest.Gen2"},
                                      {0x20, "RegistryTest.Fixed20"}}));
  EXPECT_EQ(mRegistry.GetTypeID(TypeOf<Gen2>()), static_cast<int32_t>(0x80000001u));
  EXPECT_EQ(mRegistry.GetType(0x20), &TypeOf<Fixed20>());
  // Never collected: no attribute, or no record.
  EXPECT_EQ(mRegistry.GetTypeID(TypeOf<NoAttr>()), 0);
  EXPECT_EQ(mRegistry.GetTypeID(TypeOf<Plain>()), 0);
  EXPECT_EQ(mRegistry.GetType(0x50), nullptr);
  EXPECT_EQ(mRegistry.GetType(0x21), nullptr);
}

TEST_F(MessageFactoryGeneratorTest, SkipsCandidateWithoutDefaultConstructor) {
  Regist(mRegistry, {&Module<NoCtor, Early>("RegistryTest.NoCtor")});

  EXPECT_EQ(mConsole.TakeLines(),
            (std::vector<std::string>{
                "MessageFactoryGenerator - Get Assembly Types : RegistryTest.NoCtor",
                "MessageFactoryGenerator - No default null arguments constructor : "
                "RegistryTest.NoCtor\n    NoCtor();",
            }));
  EXPECT_EQ(IdsOf(mRegistry), (IdList{{0x10, "RegistryTest.Early"}}));
  EXPECT_EQ(mRegistry.GetTypeID(TypeOf<NoCtor>()), 0);
}

TEST_F(MessageFactoryGeneratorTest, RegisteringModuleAgainLogsOnceAndKeepsTables) {
  CodeModule& module = EmptyModule("RegistryTest.Twice");
  module.Add<NoAttr, TwiceA, TwiceB>();
  Regist(mRegistry, {&module});
  const IdList first = IdsOf(mRegistry);
  EXPECT_EQ(first, (IdList{{0x60, "RegistryTest.TwiceA"}, {0x61, "RegistryTest.TwiceB"}}));
  mConsole.TakeLines();

  // The add of TwiceA fails; the rest of the module, TwiceLate included,
  // is skipped.
  module.Add<TwiceLate>();
  Regist(mRegistry, {&module});
  EXPECT_EQ(mConsole.TakeLines(),
            (std::vector<std::string>{
                "MessageFactoryGenerator - Get Assembly Types : RegistryTest.Twice",
                "MessageFactoryGenerator - An item with the same key has already been added. : "
                "An item with the same key has already been added.\r\n",
            }));
  EXPECT_EQ(IdsOf(mRegistry), first);
  EXPECT_EQ(mRegistry.GetTypeID(TypeOf<TwiceLate>()), 0);
}

TEST_F(MessageFactoryGeneratorTest, FailedModuleDoesNotStopTheNextOne) {
  const CodeModule& again = Module<TwiceA>("RegistryTest.Again");
  Regist(mRegistry, {&again, &again, &Module<TwiceB>("RegistryTest.After")});
  const auto lines = mConsole.TakeLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "MessageFactoryGenerator - Get Assembly Types : RegistryTest.After");
  EXPECT_EQ(IdsOf(mRegistry),
            (IdList{{0x60, "RegistryTest.TwiceA"}, {0x61, "RegistryTest.TwiceB"}}));
}

TEST_F(MessageFactoryGeneratorTest, ListAllWritesOneLinePerClass) {
  Regist(mRegistry, {&Module<Listed>("RegistryTest.Listed")});
  EXPECT_EQ(mRegistry.ListAll(Str::Empty()), "0x00020001 - RegistryTest.Listed\n");

  MessageFactoryGenerator two;
  Regist(two, {&Module<Fixed20, Gen1>("RegistryTest.ListedTwo")});
  EXPECT_EQ(two.ListAll("> "),
            "> 0x80000000 - RegistryTest.Gen1\n> 0x00000020 - RegistryTest.Fixed20\n");
  EXPECT_EQ(two.ListAll(Str()),
            "0x80000000 - RegistryTest.Gen1\n0x00000020 - RegistryTest.Fixed20\n");
}

TEST_F(MessageFactoryGeneratorTest, CompareOrdersByIdThenAttributeThenName) {
  const TypeMeta& one = mShells.Record("Cmp.One", 1);
  const TypeMeta& two = mShells.Record("Cmp.Two", 2);
  const TypeMeta& alsoTwo = mShells.Record("Cmp.AlsoTwo", 2);
  const TypeMeta& max = mShells.Record("Cmp.Max", INT32_MAX);
  const TypeMeta& minusOne = mShells.Record("Cmp.MinusOne", -1);
  const TypeMeta& min = mShells.Record("Cmp.Min", INT32_MIN);
  const TypeMeta& upper = mShells.Unattributed("Cmp.B");
  const TypeMeta& lower = mShells.Unattributed("Cmp.a");
  const struct {
    const TypeMeta* x;
    const TypeMeta* y;
    int expected;
  } cases[] = {
      {&one, &two, -1},     {&two, &one, 1},
      {&two, &alsoTwo, 0},   // equal ids tie; names are not consulted
      {&max, &minusOne, 1},  // the subtraction would overflow here
      {&min, &one, -1},      // and here
      {&one, &upper, 1},    {&upper, &one, -1},
      {&upper, &lower, -1},  // byte order: 'B' before 'a'
      {&lower, &upper, 1},  {&lower, &lower, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mRegistry.Compare(c.x, c.y), c.expected)
        << c.x->FullName() << " vs " << c.y->FullName();
  }
}

TEST_F(MessageFactoryGeneratorTest, OrdersIdsOfOppositeSignWithoutOverflow) {
  CodeModule& module = EmptyModule("RegistryTest.Signs");
  for (const int32_t id :
       {INT32_MAX, 1, -1, 0x40000000, static_cast<int32_t>(0xC0000000u), INT32_MIN + 1})
    module.AddType(mShells.Record("Signs.Id" + std::to_string(id), id));
  Regist(mRegistry, {&module});

  std::vector<int32_t> ids;
  mRegistry.ForEach([&](int32_t id, const TypeMeta*) { ids.push_back(id); });
  EXPECT_EQ(ids, (std::vector<int32_t>{INT32_MIN + 1, static_cast<int32_t>(0xC0000000u), -1, 1,
                                       0x40000000, INT32_MAX}));
}

// How the registry is filled: in one call, or through the stepwise routine.
enum class Form { Call, Routine };

void RegistBy(Form form, MessageFactoryGenerator& registry,
              const std::vector<const CodeModule*>& modules) {
  if (form == Form::Call) {
    registry.RegistAssembly(modules);
  } else {
    CoRoutine routine = registry.RegistAssemblyASync(modules);
    RunToEnd(routine);
  }
}

TEST_F(MessageFactoryGeneratorTest, DuplicateIdIsFatalInBothForms) {
  const struct {
    const CodeModule* module;
    std::string message;
    IdList left;  // the classes sorted before the duplicate
  } cases[] = {
      {&Module<Early, DupA, DupB>("RegistryTest.Dup"),
       "Duplicate Type : id = 0x8131 with \"RegistryTest.DupB\" - \"RegistryTest.DupA\"",
       {{0x10, "RegistryTest.Early"}, {0x8131, "RegistryTest.DupA"}}},
      // The subclass inherits its base's attribute, and with it the id.
      {&Module<AttrBase, AttrSub>("RegistryTest.Inherited"),
       "Duplicate Type : id = 0x30 with \"RegistryTest.AttrSub\" - \"RegistryTest.AttrBase\"",
       {{0x30, "RegistryTest.AttrBase"}}},
  };
  for (const Form form : {Form::Call, Form::Routine}) {
    for (const auto& c : cases) {
      MessageFactoryGenerator registry;
      try {
        RegistBy(form, registry, {c.module});
        ADD_FAILURE() << "no failure for " << c.module->FullName();
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), c.message);
      }
      EXPECT_EQ(IdsOf(registry), c.left) << c.module->FullName();
    }
  }
}

TEST_F(MessageFactoryGeneratorTest, RoutineFailsWhenModuleIsCollectedAgain) {
  const CodeModule& module = Module<TwiceA, TwiceB>("RegistryTest.RoutineTwice");
  CoRoutine first = mRegistry.RegistAssemblyASync(std::vector<const CodeModule*>{&module});
  RunToEnd(first);
  CoRoutine second = mRegistry.RegistAssemblyASync(std::vector<const CodeModule*>{&module});
  EXPECT_THROW(second.MoveNext(), DuplicateKeyException);
  EXPECT_FALSE(second.MoveNext());
  EXPECT_EQ(mRegistry.GetTypeID(TypeOf<TwiceB>()), 0x61);
}

class ScaledRoutineTest : public MessageFactoryGeneratorTest {
 protected:
  // Classes examined per module: 402, 150, 150 (interfaces are not
  // classes); collected: 400 without a fixed id, then 150 and 53 with one.
  void SetUp() override {
    CodeModule& m1 = EmptyModule("RegistryTest.Steps1");
    for (int i = 0; i < 400; ++i) m1.AddType(mShells.Record("Steps1.Gen" + std::to_string(i), 0));
    m1.AddType(mShells.Unattributed("Steps1.NoAttr"));
    m1.AddType(mShells.Interface("Steps1.IRecord", 0x300000));
    m1.AddType(mShells.NotRecord("Steps1.Plain", 0x300001));
    CodeModule& m2 = EmptyModule("RegistryTest.Steps2");
    for (int i = 0; i < 150; ++i)
      m2.AddType(mShells.Record("Steps2.Fixed" + std::to_string(i), 0x100000 + i));
    CodeModule& m3 = EmptyModule("RegistryTest.Steps3");
    for (int i = 0; i < 53; ++i)
      m3.AddType(mShells.Record("Steps3.Fixed" + std::to_string(i), 0x200000 + i));
    for (int i = 0; i < 96; ++i)
      m3.AddType(mShells.Unattributed("Steps3.NoAttr" + std::to_string(i)));
    m3.AddType(mShells.WithoutConstructor("Steps3.NoCtor", 0x200100));
    for (const auto& m : mModules) mAll.push_back(m.get());
  }

  std::vector<const CodeModule*> mAll;
};

TEST_F(ScaledRoutineTest, RoutinePausesEvery201ClassesOfAModule) {
  CoRoutine scan = mRegistry.RegistAssemblyASync(mAll);
  // Module 1 pauses after 201 and 402 classes; the count restarts for
  // modules 2 and 3, which stay below 201. Then the rebuild is handed out.
  std::vector<bool> nested;
  std::shared_ptr<IRoutine> rebuild;
  while (scan.MoveNext()) {
    EXPECT_EQ(scan.Current().value, 0);
    nested.push_back(scan.Current().nested != nullptr);
    if (scan.Current().nested) rebuild = scan.Current().nested;
  }
  EXPECT_EQ(nested, (std::vector<bool>{false, false, true}));
  ASSERT_NE(rebuild, nullptr);
  int noCtorLines = 0;
  for (const auto& line : mConsole.TakeLines())
    if (line.find("No default null arguments constructor : Steps3.NoCtor") != std::string::npos)
      ++noCtorLines;
  EXPECT_EQ(noCtorLines, 1);

  // The rebuild: list built, sorted, then 201, 402 and 603 ids assigned.
  const int32_t gen200 = static_cast<int32_t>(0x80000000u | 200);
  const int32_t gen201 = static_cast<int32_t>(0x80000000u | 201);
  int steps = 0;
  while (rebuild->MoveNext()) {
    ++steps;
    EXPECT_EQ(rebuild->Current().value, 0);
    EXPECT_EQ(rebuild->Current().nested, nullptr);
    if (steps == 3) {  // partly filled: exactly the first 201 classes
      EXPECT_NE(mRegistry.GetType(gen200), nullptr);
      EXPECT_EQ(mRegistry.GetType(gen201), nullptr);
    }
  }
  EXPECT_EQ(steps, 5);

  int32_t count = 0;
  mRegistry.ForEach([&](int32_t, const TypeMeta*) { ++count; });
  EXPECT_EQ(count, 603);
  EXPECT_EQ(mRegistry.GetType(static_cast<int32_t>(0x80000000u | 399))->FullName(),
            "Steps1.Gen399");
  EXPECT_EQ(mRegistry.GetType(0x100000 + 149)->FullName(), "Steps2.Fixed149");
  EXPECT_EQ(mRegistry.GetType(0x200100), nullptr);
  EXPECT_EQ(mRegistry.GetType(0x300000), nullptr);
  EXPECT_EQ(mRegistry.GetType(0x300001), nullptr);
}

TEST_F(ScaledRoutineTest, RoutineAndCallGiveTheSameTables) {
  MessageFactoryGenerator byCall;
  byCall.RegistAssembly(mAll);
  RegistBy(Form::Routine, mRegistry, mAll);
  const IdList ids = IdsOf(byCall);
  ASSERT_EQ(ids.size(), 603u);
  EXPECT_EQ(IdsOf(mRegistry), ids);
  // Classes without a fixed id are numbered in the order collected.
  for (int32_t i = 0; i < 400; ++i) {
    EXPECT_EQ(ids[static_cast<size_t>(i)],
              std::make_pair(static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(i)),
                             "Steps1.Gen" + std::to_string(i)));
  }
}

// Fails while the module named "RegistryTest.Broken" is announced.
class FailingLoggerFactory : public LoggerFactory {
 public:
  class FailingLogger : public ConsoleLogger {
   public:
    using ConsoleLogger::Print;
    void Print(std::string_view text) override {
      if (text == "Get Assembly Types : RegistryTest.Broken") throw IOException("sink down");
      ConsoleLogger::Print(text);
    }
  };
  Ref<Logger> CreateLogger(const Str& name) override {
    auto logger = New<FailingLogger>();
    logger->SetName(name);
    return logger;
  }
};

// Installs a logger factory for the lifetime of the object.
class ScopedLoggerFactory {
 public:
  explicit ScopedLoggerFactory(Ref<LoggerFactory> factory)
      : mPrevious(LoggerFactory::CurrentFactory()) {
    LoggerFactory::SetFactory(std::move(factory));
  }
  ~ScopedLoggerFactory() { LoggerFactory::SetFactory(mPrevious); }
  ScopedLoggerFactory(const ScopedLoggerFactory&) = delete;
  ScopedLoggerFactory& operator=(const ScopedLoggerFactory&) = delete;

 private:
  Ref<LoggerFactory> mPrevious;
};

TEST_F(MessageFactoryGeneratorTest, ModuleThatCannotBeListedIsSkippedInBothForms) {
  const CodeModule& broken = Module<TwiceA>("RegistryTest.Broken");
  const CodeModule& good = Module<TwiceB>("RegistryTest.Good");
  const ScopedLoggerFactory failing(New<FailingLoggerFactory>());
  for (const Form form : {Form::Call, Form::Routine}) {
    MessageFactoryGenerator registry;
    RegistBy(form, registry, {&broken, &good});
    EXPECT_EQ(mConsole.TakeLines(),
              (std::vector<std::string>{
                  "MessageFactoryGenerator - Get Types Error : RegistryTest.Broken\n    sink down",
                  "MessageFactoryGenerator - Get Assembly Types : RegistryTest.Good",
              }));
    EXPECT_EQ(IdsOf(registry), (IdList{{0x61, "RegistryTest.TwiceB"}}));
  }
}

}  // namespace GenTest
