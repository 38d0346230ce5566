/*
 * Assembles the battle that tests run the layer against. The add_ functions for battle objects
 * share one pattern: the host owns the new object through a unique_ptr, and the caller gets a
 * reference for further setup. Where an owner or registry is known, a raw pointer to the object is
 * also stored in its `state`. Friend and rival lists are filled separately by link_teams, so that
 * call belongs after the characters have been added.
 */
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "support/test_host_detail.h"

namespace battleai::testing {

using namespace host_detail;

// A test host class that misses an operation added to its interface fails here.
static_assert(!std::is_abstract_v<TestAiContext>);
static_assert(!std::is_abstract_v<TestAiActionController>);
static_assert(!std::is_abstract_v<TestAiSkillController>);
static_assert(!std::is_abstract_v<TestAiEffectCaster>);
static_assert(!std::is_abstract_v<TestAiSummonCaster>);
static_assert(!std::is_abstract_v<TestAiMarkCaster>);
static_assert(!std::is_abstract_v<TestAiHitLabel>);
static_assert(!std::is_abstract_v<TestAiBattleStat>);
static_assert(!std::is_abstract_v<TestAiExternalDelegate>);
static_assert(!std::is_abstract_v<TestCharacter>);
static_assert(!std::is_abstract_v<TestSpecialSkill>);
static_assert(!std::is_abstract_v<TestInnerEffect>);
static_assert(!std::is_abstract_v<TestEffectCaster>);
static_assert(!std::is_abstract_v<TestSummonCaster>);
static_assert(!std::is_abstract_v<TestProjectile>);
static_assert(!std::is_abstract_v<TestProjectileCaster>);
static_assert(!std::is_abstract_v<TestBattleCallback>);

void FailLoudly(const std::string& message) {
  // ADD_FAILURE only marks the test as failed and carries on; the throw is what stops the caller.
  ADD_FAILURE() << "test host: " << message;
  throw TestHostError(message);
}

// ---------------------------------------------------------------------------
// TestHost

TestHost::TestHost()
    : churn_(log_),
      aicontext(log_),
      aiactioncontroller(log_),
      aiskillcontroller(log_),
      aieffectcaster(log_),
      aisummoncaster(log_),
      aimarkcaster(log_),
      aihitlabel(log_),
      aibattlestat(log_),
      aiexternaldelegate(log_),
      callback(log_) {
  log_.set_list_churn(&churn_);
}

HostServices TestHost::services() {
  // These pointers lead into this host's own members, so the host must outlive whatever uses them.
  return {&aicontext,      &aiactioncontroller, &aiskillcontroller,
          &aieffectcaster, &aisummoncaster,     &aimarkcaster,
          &aihitlabel,     &aibattlestat,       &aiexternaldelegate};
}

void TestHost::add_record(RecordKind kind, double id, std::string json) {
  // A second record with the same kind and id replaces the first. The offers_configdata_json flag
  // is left as it is, false by default.
  aicontext.state.configdata_json[{static_cast<int>(kind), id}] = std::move(json);
}

TestCharacter& TestHost::add_character(double myid, int teamside) {
  // Checked before anything is created, so a duplicate leaves both the registry and the owned
  // characters unchanged.
  if (aicontext.state.characters.count(myid) > 0) {
    FailLoudly("add_character: myid " + RenderArg(myid) + " is taken");
  }
  characters_.push_back(std::make_unique<TestCharacter>(log_, myid, teamside));
  // The reference stays valid as characters_ grows, because the vector moves the unique_ptrs and
  // not the characters.
  TestCharacter& c = *characters_.back();
  aicontext.state.characters[myid] = &c;
  return c;
}

void TestHost::link_teams() {
  for (const auto& c : characters_) {
    CharacterState& s = c->state;
    // Clearing first lets link_teams run again after a character is added or changes side, without
    // duplicate entries. With sides 1, 1, 2 the first character gets itself and the second as
    // friends and the third as rival.
    s.friends.clear();
    s.rivals.clear();
    for (const auto& other : characters_) {
      (other->state.teamside == s.teamside ? s.friends : s.rivals).push_back(other.get());
    }
    // Separate copies: a later edit to friends or rivals doesn't reach the temporary lists.
    s.tmp_friends = s.friends;
    s.tmp_rivals = s.rivals;
  }
}

TestSpecialSkill& TestHost::add_special_skill(TestCharacter& owner, int condition, double skillid,
                                              double skillidindex, double level) {
  special_skills_.push_back(std::make_unique<TestSpecialSkill>(log_));
  TestSpecialSkill& s = *special_skills_.back();
  s.state.skillid = skillid;
  s.state.skillidindex = skillidindex;
  s.state.skilllevel = level;
  // One skill per condition: adding another replaces this pointer, while the earlier object stays
  // alive in the host.
  owner.state.special_skills[condition] = &s;
  return s;
}

TestInnerEffect& TestHost::add_innereffect(TestCharacter& target, int effect) {
  innereffects_.push_back(std::make_unique<TestInnerEffect>(log_));
  TestInnerEffect& e = *innereffects_.back();
  // Uids count up from 1 across the whole host, not per target.
  e.state.uid = next_uid_++;
  e.state.innerexec.effect = effect;
  e.state.target = &target;
  // Effects with the same number accumulate here in the order they were added.
  target.state.innereffects[effect].push_back(&e);
  return e;
}

TestEffectCaster& TestHost::add_effectcaster(TestCharacter& character, double myid,
                                             double effectid) {
  effectcasters_.push_back(std::make_unique<TestEffectCaster>(log_));
  TestEffectCaster& e = *effectcasters_.back();
  e.state.myid = myid;
  e.state.effectid = effectid;
  character.state.effectcasters[myid] = &e;
  return e;
}

TestProjectile& TestHost::add_projectile(double projectileid) {
  // Attached to no character or caster; the test stores the pointer where it is needed.
  projectiles_.push_back(std::make_unique<TestProjectile>(log_));
  projectiles_.back()->state.projectileid = projectileid;
  return *projectiles_.back();
}

TestProjectileCaster& TestHost::add_projectilecaster() {
  projectilecasters_.push_back(std::make_unique<TestProjectileCaster>(log_));
  return *projectilecasters_.back();
}

TestSummonCaster& TestHost::add_summoncaster() {
  // Takes no log because this class isn't a Recorder. The test must also add it to a character's
  // summoncasters itself.
  summoncasters_.push_back(std::make_unique<TestSummonCaster>());
  return *summoncasters_.back();
}

}  // namespace battleai::testing
