// Several layers, one per thread, booted on one shared configuration: every
// thread runs the same flows over its own test host and must see exactly
// what a layer that loaded its own configuration sees. Built under the
// thread sanitizer too, where it shows that nothing the layers share is
// written.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "battleai/boot/boot.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/config/loadconfig.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "battleai/skills/skillhelper.h"
#include "battleai/targets/targethelper.h"
#include "config/configtables.h"
#include "support/example_files.h"
#include "support/test_host.h"

namespace battleai::testing {
namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 3;

void put(std::ostream& out, const NumList& list) {
  out << '[';
  for (double v : list)
    out << v << ' ';
  out << ']';
}

void put(std::ostream& out, OptNum v) {
  if (v) {
    out << *v;
  } else {
    out << '-';
  }
}

// Looks up, through the layer, every record that the sample configuration
// holds (and a few that it does not), and writes what each lookup answered.
void look_up_everything(ConfigStore& store, const ConfigData& shared, std::ostream& out) {
  shared.skills.for_each([&](const SkillRecord& r) {
    const SkillRecord* s = store.get_skilldata(r.id + 0.5);
    out << "skill " << r.id << ' ' << (s == &r) << ' ';
    put(out, s->searchtype);
    put(out, s->t);
    put(out, s->ignoreeffs);
    put(out, s->exe);
    out << store.is_skill_ignoreeffect(r.id, 154) << '\n';
  });
  shared.hurts.for_each([&](const HurtRecord& r) {
    const HurtRecord* h = store.get_hurtdata(r.id);
    out << "hurt " << r.id << ' ' << (h == &r) << ' ';
    put(out, h->hitexecs);
    put(out, h->energygain);
    out << '\n';
  });
  shared.effects.for_each([&](const EffectExecRecord& r) {
    out << "effect " << r.id << ' ' << (store.get_effectdata(r.id) == &r);
    for (double i = 1; i <= 3; ++i) {
      const InnerEffectRecord* e = store.get_innereffectdata(r.id, 0, i);
      out << ' ';
      put(out, e->ID);
      put(out, e->params);
    }
    out << '\n';
  });
  shared.characters.for_each([&](const CharacterRecord& r) {
    out << "character " << r.id << ' ' << (store.get_characterdata(r.id) == &r) << '\n';
  });
  shared.talents.for_each([&](const TalentRecord& r) {
    const TalentLevelRecord* level = store.get_baqispecialexec(r.id, 0);
    out << "talent " << r.id << ' ';
    if (level) put(out, level->special_condition);
    out << '\n';
  });
  for (double i = 1; i <= 10; ++i)
    out << "fp " << i << ' ' << store.get_fightingparameter(i).size() << '\n';
  out << "absent " << (store.get_skilldata(9999) == nullptr) << (store.get_hurtdata(9) == nullptr)
      << '\n';
}

// One battle: a test host, a layer booted on `config` (or on its own load
// when `config` is null) and the flows that every thread runs.
struct Battle {
  TestHost host;
  CapturingConsole console;
  std::unique_ptr<Layer> layer;

  explicit Battle(const SharedConfig& config) {
    BootOptions options;
    options.platform = "SERVER";
    options.host = host.services();
    options.console = &console;
    options.configfolder = ExamplesDir();
    options.config = config;
    layer = boot(options);
  }

  // Everything the flows produced, as one text.
  std::string run() {
    std::ostringstream out;
    for (const std::string& line : console.lines)
      out << "console " << line << '\n';
    const ConfigData& data = *layer->g_datahelper().loaded();
    for (int round = 0; round < kRounds; ++round) {
      look_up_everything(layer->g_datahelper(), data, out);
    }

    TestCharacter& s = host.add_character(1, kOur);
    TestCharacter& e1 = host.add_character(3, kEnemy);
    TestCharacter& e2 = host.add_character(4, kEnemy);
    TestCharacter& e3 = host.add_character(5, kEnemy);
    host.link_teams();
    s.state.skills = {{1020, 1}};
    s.state.attrs[AttrType::X] = 100;
    s.state.attrs[AttrType::Energy] = 10;
    e1.state.attrs[AttrType::X] = 300;
    e2.state.attrs[AttrType::X] = 150;
    e3.state.attrs[AttrType::X] = 400;
    host.log().clear();

    // The repeat ending of skill 1020: a hurt exec at tick 4 (search, lock,
    // energy of hurt 20004) and a move exec at tick 8.
    SkillHelper& skills = layer->g_skillhelper();
    for (double tick = 0; tick <= 9; ++tick)
      skills.execute_repeatending_execidintick(1020, 1, tick, &s, &e1);
    layer->g_exechelper().execute(20001, 1001, 1, &s, nullptr, &e2, 0);

    // The filtered rivals of a search by S.
    SearchParams params;
    params.skillcaster = &s;
    params.source = &s;
    TargetList rivals;
    layer->g_targethelper().get_filteredrivallist(params, rivals);
    out << "rivals " << rivals.size() << '\n';

    for (const std::string& call : host.log().entries())
      out << "call " << call << '\n';
    return out.str();
  }
};

TEST(ThreadsTest, LayersOnOneSharedConfigurationAgree) {
  // What a layer that loads its own configuration sees.
  std::string expected;
  {
    Battle alone(nullptr);
    expected = alone.run();
  }
  ASSERT_NE(expected.find("call "), std::string::npos) << expected;

  CapturingConsole load_console;
  const SharedConfig config = load_config(ExamplesDir(), nullptr, &load_console);
  EXPECT_EQ(load_console.lines,
            (std::vector<std::string>{"preloadconfig start", "preloadconfig finish"}));

  std::vector<std::string> seen(kThreads);
  std::atomic<int> ready = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      while (ready < kThreads)
        std::this_thread::yield();  // start together
      Battle battle(config);
      seen[t] = battle.run();
    });
  }
  for (std::thread& t : threads)
    t.join();

  // A layer booted on shared data says so where it would have loaded.
  const std::string own_load = "console preloadconfig start\nconsole preloadconfig finish\n";
  ASSERT_EQ(expected.substr(0, own_load.size()), own_load);
  const std::string shared_expected =
      "console data already loaded\n" + expected.substr(own_load.size());
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(seen[t], shared_expected);
  }
}

// Per-record mode: the three small tables are shared, while every layer
// keeps its own caches of the records its host hands out.
TEST(ThreadsTest, PerRecordLayersKeepTheirOwnCaches) {
  TestHost loader;
  CapturingConsole quiet;
  loader.aicontext.state.offers_configdata_json = true;
  const SharedConfig config =
      load_config(ExamplesDir(), "SERVER", loader.aicontext, nullptr, &quiet);
  ASSERT_TRUE(config->per_record);

  std::vector<std::string> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      TestHost host;
      host.aicontext.state.offers_configdata_json = true;
      host.aicontext.state.configdata_json[{2, 1001}] = R"({"conf": [0,0,0,0,0,0,0,0,0,0,0,7]})";
      host.aicontext.state.configdata_json[{4, 20001}] = R"({"conf": [0,0,0,0,0,0,0,0,0,0,0,0,)"
                                                         R"(0,0,0,21,22,23,0,0,0,0,0,0,0,0,5]})";
      CapturingConsole console;
      BootOptions options;
      options.platform = "SERVER";
      options.host = host.services();
      options.console = &console;
      options.configfolder = ExamplesDir();
      options.config = config;
      std::unique_ptr<Layer> layer = boot(options);
      ConfigStore& store = layer->g_datahelper();
      std::ostringstream out;
      for (const std::string& line : console.lines)
        out << line << '\n';
      for (int round = 0; round < kRounds; ++round) {
        const SkillRecord* skill = store.get_skilldata(1001);
        const HurtRecord* hurt = store.get_hurtdata(20001.5);
        out << skill->searchtype.value_or(-1) << ' ' << hurt->hitexecs.size() << ' '
            << hurt->energygain.value_or(-1) << ' ' << (store.get_skilldata(5) == nullptr) << ' '
            << store.get_systemconfig()->max_energy.value_or(-1) << ' '
            << store.get_fightingparameter(1).size() << '\n';
      }
      out << host.log().filter("get_configdata_json").size();
      seen[t] = out.str();
    });
  }
  for (std::thread& t : threads)
    t.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(seen[t],
              "data already loaded\n"
              "7 3 5 1 100 8\n7 3 5 1 100 8\n7 3 5 1 100 8\n3")
        << t;
  }
}

TEST(ThreadsTest, BootRefusesConfigurationOfTheOtherMode) {
  CapturingConsole quiet;
  const SharedConfig files = load_config(ExamplesDir(), nullptr, &quiet);
  TestHost host;
  host.aicontext.state.offers_configdata_json = true;
  CapturingConsole console;
  BootOptions options;
  options.platform = "SERVER";
  options.host = host.services();
  options.console = &console;
  options.config = files;
  EXPECT_THROW(boot(options), std::invalid_argument);
}

}  // namespace
}  // namespace battleai::testing
