// The engine's objects behind proxies (support/object_proxies.h), as the
// hostile-host fuzzer plays them: the layer sees a proxy of each object and
// the engine gets its own objects back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/host/nullhost.h"
#include "support/object_proxies.h"
#include "support/wrappers.h"

namespace battleai::engine {
namespace {

using testing::ObjectProxies;

// The nine services of the engine behind wrappers that map every object.
struct MappedHost {
  MappedHost(const HostServices& e, ObjectProxies& p)
      : context(e.aicontext, &p),
        actions(e.aiactioncontroller, &p),
        skills(e.aiskillcontroller, &p),
        effects(e.aieffectcaster, &p),
        summons(e.aisummoncaster, &p),
        marks(e.aimarkcaster, &p),
        hitlabel(e.aihitlabel, &p),
        stat(e.aibattlestat, &p),
        audio(e.aiexternaldelegate, &p) {}
  HostServices services() {
    return {&context, &actions, &skills, &effects, &summons, &marks, &hitlabel, &stat, &audio};
  }
  testing::AiContextWrapper context;
  testing::AiActionControllerWrapper actions;
  testing::AiSkillControllerWrapper skills;
  testing::AiEffectCasterWrapper effects;
  testing::AiSummonCasterWrapper summons;
  testing::AiMarkCasterWrapper marks;
  testing::AiHitLabelWrapper hitlabel;
  testing::AiBattleStatWrapper stat;
  testing::AiExternalDelegateWrapper audio;
};

// Proxies that answer what the engine answers play the same battle, to the
// digest: every object the layer is handed was mapped (one that reached the
// engine unmapped would stop the test), and each the right way.
TEST(EngineProxiesTest, HonestProxiesPlayTheSameBattles) {
  for (const char* name : {"duel", "5v5", "waves"}) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(name) + " seed " + std::to_string(seed));
      const Scenario scenario = load_scenario(std::string(BATTLEAI_BATTLES_DIR) + name + ".json");
      ObjectProxies proxies;
      std::optional<MappedHost> mapped;
      BattleOptions options;
      options.seed = seed;
      options.objects = &proxies;
      options.wrap_host = [&](const HostServices& engine) {
        mapped.emplace(engine, proxies);
        return mapped->services();
      };
      Battle proxied(scenario, options);
      const BattleResult& result = proxied.run();
      BattleOptions plain;
      plain.seed = seed;
      EXPECT_EQ(result.digest, Battle(scenario, plain).run().digest);
      EXPECT_EQ(result.fault, "");
      EXPECT_GE(proxies.characters().size(), scenario.our.size() + scenario.enemy.size());
      if (std::string(name) == "5v5") {
        EXPECT_FALSE(proxies.innereffects().empty());
      }
    }
  }
}

// A character that answers its myid and two rivals.
class Fighter final : public NullCharacter {
 public:
  explicit Fighter(double myid) : myid_(myid) {}
  double get_myid() override { return myid_; }
  CharacterList get_currentrivallist() override { return rivals; }
  Character* get_currenttarget() override { return target; }
  void set_currenttarget(Character* c) override { target = c; }
  std::vector<Character*> rivals;
  Character* target = nullptr;

 private:
  double myid_;
};

// Answers that double every number and keep one entry of a list.
class Doubling final : public testing::ProxyAnswers {
 public:
  double number(double honest) override { return 2 * honest; }
  std::size_t length(std::size_t) override { return 1; }
};

TEST(EngineProxiesTest, OneProxyPerObjectAndOnlyTheEnginesObjectsReachIt) {
  Doubling doubling;
  ObjectProxies proxies(&doubling);
  Fighter a(1), b(2), c(3);
  a.rivals = {&b, &c};
  Character* pa = proxies.to_layer(&a);
  ASSERT_NE(pa, &a);
  EXPECT_EQ(proxies.to_layer(&a), pa);
  EXPECT_EQ(proxies.to_engine(pa), &a);
  EXPECT_EQ(proxies.to_layer(static_cast<Character*>(nullptr)), nullptr);
  EXPECT_EQ(proxies.to_engine(static_cast<Character*>(nullptr)), nullptr);

  // Answers pass through the answers; the engine's object is unchanged.
  EXPECT_EQ(pa->get_myid(), 2);
  const CharacterList rivals = pa->get_currentrivallist();
  ASSERT_EQ(rivals.size(), 1u);
  EXPECT_EQ(rivals[0], proxies.to_layer(&b));
  // What the layer sets, the engine gets as its own object.
  pa->set_currenttarget(rivals[0]);
  EXPECT_EQ(a.target, &b);
  EXPECT_EQ(pa->get_currenttarget(), rivals[0]);

  // A pointer the engine must not get stops the process.
  EXPECT_DEATH(proxies.to_engine(static_cast<Character*>(&c)), "is no proxy");
  EXPECT_DEATH(proxies.to_layer(pa), "came back");
}

}  // namespace
}  // namespace battleai::engine
