// Typed records decoded from the sample configuration: positions, the
// absent / shorter / number-or-list distinctions, and the derived fields.
#include <gtest/gtest.h>

#include <vector>

#include "battleai/error.h"
#include "support/config_test_host.h"

namespace battleai::testing {
namespace {

// Copies the elements into an owning vector, so that EXPECT_EQ can compare them with a literal and
// print both sides on failure. Whether the list was present does not show in the result; tests
// that care about that check present() as well.
std::vector<double> values(const NumList& l) {
  return {l.begin(), l.end()};
}

// The bool parameter is the loading mode: true serves records one by one from the host, false
// reads whole table files. Expectations without a per_record() branch must hold in both modes.
class ConfigRecordsTest : public ::testing::TestWithParam<bool> {
 protected:
  // The preload runs before each test body, so tests can look records up at once.
  ConfigRecordsTest() : rig_(GetParam()) { rig_.preload(); }
  ConfigStore& store() { return *rig_.store; }
  bool per_record() const { return GetParam(); }

  // googletest builds a new fixture for every test, so each test has a store of its own. Record
  // pointers taken from that store are used only while this member is alive.
  StoreRig rig_;
};

// Names the instances after their mode, as in
// BothModes/ConfigRecordsTest.SkillPositions/PerRecord, so that a failure shows at once which mode
// it came from.
INSTANTIATE_TEST_SUITE_P(BothModes, ConfigRecordsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PerRecord" : "File"; });

TEST_P(ConfigRecordsTest, SkillPositions) {
  const SkillRecord* ultra = store().get_skilldata(1002);
  // An ASSERT, because the lines below dereference the pointer and must not run on null.
  ASSERT_NE(ultra, nullptr);
  EXPECT_EQ(ultra->conf_size, 18u);
  EXPECT_EQ(ultra->ultraenergy, 100);
  EXPECT_EQ(ultra->energycost, 100);
  EXPECT_EQ(ultra->freezetime, 30);
  // A stored 0 has to come back as 0. It differs from `t` below, which this record of 18 positions
  // lacks and which therefore reads as nullopt.
  EXPECT_EQ(ultra->castcondition, 0);
  EXPECT_EQ(ultra->searchtype, 8);
  EXPECT_EQ(ultra->range, 600);
  EXPECT_EQ(ultra->t, std::nullopt);
  // The list stays flat and keeps its zeros: they hold places, so dropping one would shift the
  // elements behind it.
  EXPECT_EQ(values(ultra->exe), (std::vector<double>{20002, 0, 10, 0, 50001, 0, 12, 0}));

  const SkillRecord* normal = store().get_skilldata(1001);
  EXPECT_EQ(normal->t, 1);
  const SkillRecord* special = store().get_skilldata(1017);
  EXPECT_EQ(special->breakwhenenter, 0);
  EXPECT_EQ(store().get_skilldata(1016)->interruptbyultra, 0);
  EXPECT_EQ(store().get_skilldata(1013)->searchtype, 1036);
}

TEST_P(ConfigRecordsTest, CastParametersKeepNumberOrList) {
  // `first` is what first() returns for either shape: the number itself, or element 1 of the list.
  // `size` is 0 for the number cases, because list() on a number yields an empty list and does not
  // fail.
  const struct {
    double skill;
    bool is_list;
    OptNum first;
    std::size_t size;
  } cases[] = {
      {1006, false, 30, 0},  // chance swap with a number
      {1026, true, 40, 2},   // chance swap with a list
      {1013, false, 0, 0},   // a plain 0
      {1020, true, 0, 4},    // repeat: basic, ready tick and repeat type
      {1019, true, 6, 1},    // energy skill: max energy ticks
  };
  for (const auto& c : cases) {
    // Adds the skill id to each failure message, since the checks below look the same for all
    // cases.
    SCOPED_TRACE(c.skill);
    const NumOrList& p = store().get_skilldata(c.skill)->castparams;
    EXPECT_EQ(p.is_list(), c.is_list);
    EXPECT_EQ(p.is_number(), !c.is_list);
    EXPECT_EQ(p.first(), c.first);
    EXPECT_EQ(p.list().size(), c.size);
  }
  const NumOrList& repeat = store().get_skilldata(1020)->castparams;
  // num() counts from 1: the list has 4 elements, so num(4) is the last one and num(5) is past the
  // end, which gives nullopt instead of an error.
  EXPECT_EQ(repeat.list().num(4), 2);
  EXPECT_EQ(repeat.list().num(5), std::nullopt);  // shorter list
}

// `ignorelist` keeps the configured order and repeats, while `ignoreeffs` is derived from it in
// ascending order without duplicates: 150, 126, 150 becomes 126, 150.
TEST_P(ConfigRecordsTest, IgnoreEffectsBecomeASet) {
  EXPECT_EQ(values(store().get_skilldata(1003)->ignorelist), (std::vector<double>{150, 126, 150}));
  EXPECT_EQ(values(store().get_skilldata(1003)->ignoreeffs), (std::vector<double>{126, 150}));
  EXPECT_EQ(values(store().get_skilldata(1001)->ignoreeffs), (std::vector<double>{154}));
  EXPECT_TRUE(store().get_skilldata(1002)->ignoreeffs.empty());
}

// The first three elements are positions 16 to 18 with their zeros kept, and a list at position 42
// is appended to them. For 20001 that is 50002, 0, 0 followed by 30002, 50003. A number, an empty
// list or a missing position 42 appends nothing, so the result never has fewer than three elements
// here.
TEST_P(ConfigRecordsTest, HitExecsJoinPositions16To18AndList42) {
  const struct {
    double hurt;
    std::vector<double> hitexecs;
  } cases[] = {
      {20001, {50002, 0, 0, 30002, 50003}},  // 42 a list
      {20002, {50003, 0, 0}},                // 42 a number
      {20003, {0, 0, 0}},                    // 42 an empty list
      {20004, {30001, 0, 50002, 50003}},
      {20005, {0, 0, 0}},  // only 41 positions
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hurt);
    EXPECT_EQ(values(store().get_hurtdata(c.hurt)->hitexecs), c.hitexecs);
  }
  // `hitexecs` has three elements for both of these records, so only `morehitexecs` still tells a
  // number at position 42 from a record that ends at position 41.
  EXPECT_TRUE(store().get_hurtdata(20002)->morehitexecs.is_number());
  EXPECT_FALSE(store().get_hurtdata(20005)->morehitexecs.present());
  EXPECT_EQ(store().get_hurtdata(20005)->conf_size, 41u);
}

TEST_P(ConfigRecordsTest, HurtAccessors) {
  const HurtRecord* h = store().get_hurtdata(20001);
  EXPECT_EQ(h->duration, 10);
  EXPECT_EQ(h->freq, 5);
  EXPECT_EQ(h->type, 0);
  EXPECT_EQ(h->hitexeccondition, 2);
  EXPECT_EQ(h->hitstunp, 2);
  EXPECT_EQ(h->energygain, 10);
  EXPECT_EQ(h->deadtype, 1);
  EXPECT_EQ(h->dtrate, 50);
  EXPECT_EQ(h->hitlevelup, 10);
  EXPECT_EQ(values(h->hitdeadexecids), (std::vector<double>{50004}));
  // Negative gains keep their sign.
  EXPECT_EQ(store().get_hurtdata(20004)->energygain, -5);
  EXPECT_EQ(store().get_hurtdata(20010)->type, 2);

  // field() finds a value by its name at run time and wraps it in a FieldValue; it has to agree
  // with the plain members checked above.
  EXPECT_EQ(h->field("duration").number(), 10);
  EXPECT_EQ(h->field("accuattaddperinterval").number(), 0);
  EXPECT_EQ(values(h->field("hitdeadexecids").list()), (std::vector<double>{50004}));
  EXPECT_FALSE(store().get_hurtdata(20005)->field("hitlevelup").is_list());
  // The derived list is a field of the record, not a missing one.
  EXPECT_EQ(values(h->field("hitexecs").list()), values(h->hitexecs));
  try {
    // This call must throw. Reaching FAIL() means that the unknown name was answered silently.
    h->field("energy");  // position 27 has no accessor
    FAIL() << "energy is no accessor";
  } catch (const AssertionError& e) {
    // The whole message is compared, including the record kind in front and the requested name in
    // brackets. EXPECT_STREQ is needed because what() returns a char pointer, and EXPECT_EQ would
    // compare addresses.
    EXPECT_STREQ(e.what(), "hurtdata method(energy) not found!");
  }
}

TEST_P(ConfigRecordsTest, EffectExecAccessors) {
  const EffectExecRecord* e = store().get_effectdata(50001);
  EXPECT_EQ(e->target, 1);
  EXPECT_EQ(e->period, 300);
  EXPECT_EQ(e->noultra, 1);
  EXPECT_EQ(e->ifreact, 1);
  // `altskill` comes in three shapes, one for each record from 50001 to 50003: a list, a number
  // and absent.
  EXPECT_EQ(values(e->altskill.list()), (std::vector<double>{1, 1003}));
  EXPECT_TRUE(store().get_effectdata(50002)->altskill.is_number());
  EXPECT_FALSE(store().get_effectdata(50003)->altskill.present());
  EXPECT_EQ(e->field("period").number(), 300);
  try {
    // The same name answers on a hurt record, so accessor names are looked up per record kind and
    // the message names the kind that was asked.
    e->field("duration");
    FAIL() << "duration is a hurt accessor";
  } catch (const AssertionError& err) {
    EXPECT_STREQ(err.what(), "effectexecdata method(duration) not found!");
  }
}

// Hurt and effect exec records answer every field they hold by name, and
// assert only for names that are no field: a hurt accessor answers even where
// its position is absent; a listed field answers only where the record holds it.
TEST(ConfigFieldsByName, EveryRealFieldAnswers) {
  // kAbsent and kAsserts are different results: the first is a FieldValue whose present() is
  // false, the second is a thrown AssertionError. The other four each match one is_...()
  // predicate.
  enum Kind { kAbsent, kNumber, kList, kLists, kOther, kAsserts };
  // Record 1 of each kind holds data and record 2 is nearly empty. For hurt 2, `hitexecs` is still
  // a list because it is derived, `duration` is absent because it is an accessor, and `conf`
  // asserts because the record does not hold it. For effect 2, a null `conf` asserts just like a
  // missing key.
  const struct {
    bool hurt;
    double id;
    const char* name;
    Kind kind;
  } cases[] = {
      {true, 1, "duration", kNumber},   {true, 1, "hitdeadexecids", kList},
      {true, 1, "hitlevelup", kNumber}, {true, 1, "hitexecs", kList},
      {true, 1, "conf", kOther},        {true, 1, "name", kOther},
      {true, 1, "notes", kOther},       {true, 1, "energy", kAsserts},
      {true, 1, "target", kAsserts},    {true, 2, "conf", kAsserts},
      {true, 2, "hitexecs", kList},     {true, 2, "duration", kAbsent},
      {false, 1, "target", kNumber},    {false, 1, "ifreact", kAbsent},
      {false, 1, "exec", kOther},       {false, 1, "param", kLists},
      {false, 1, "tok", kLists},        {false, 1, "innereffs", kOther},
      {false, 1, "conf", kOther},       {false, 1, "desc", kOther},
      {false, 1, "duration", kAsserts}, {false, 2, "exec", kAsserts},
      {false, 2, "param", kAsserts},    {false, 2, "tok", kAsserts},
      {false, 2, "conf", kAsserts},     {false, 2, "innereffs", kOther},
      {false, 2, "period", kAbsent},
  };
  for (bool per_record : {false, true}) {
    // Builds its own rig instead of using the fixture, because the tables must be replaced before
    // preload() runs.
    StoreRig rig(per_record);
    // The 10 in sixth place is read back as `duration`. The empty list in place 40 is
    // `hitdeadexecids` and still counts as a list. The 5 in place 42 ends up as the last element
    // of `hitexecs`, giving 0, 0, 0, 5.
    const std::string hurt1 =
        R"({"conf": [0,0,0,0,0,10,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,)"
        R"(0,0,0,[],0,[5]], "name": "slash", "notes": {"a": [1, "b"]}})";
    // `conf` has one position, so `target` is a number and `ifreact` is absent. The empty `tok`
    // must still report itself as a list of lists.
    const std::string effect1 =
        R"({"conf": [3], "exec": [292, 1], "param": [[1]], "tok": [], "desc": "x"})";
    // The same JSON goes into both sources: the table files, keyed by id inside one object, and
    // the host's records, keyed by kind and id. One case table can then serve both modes.
    rig.reader.files[std::string(kFolder) + "_skill_hurt.txt"] =
        R"({"1": )" + hurt1 + R"(, "2": {}})";
    rig.reader.files[std::string(kFolder) + "_skill_effect.txt"] =
        R"({"1": )" + effect1 + R"(, "2": {"conf": null}})";
    rig.host.records[{4, 1}] = hurt1;
    rig.host.records[{4, 2}] = "{}";
    rig.host.records[{3, 1}] = effect1;
    rig.host.records[{3, 2}] = R"({"conf": null})";
    rig.preload();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.hurt ? "hurt " : "effect ") + std::to_string(c.id) + " " + c.name +
                   (per_record ? " per record" : " file"));
      // The lookup is wrapped in a lambda so that the asserting cases can run it inside their try
      // block and the others outside it.
      auto read = [&] {
        return c.hurt ? rig.store->get_hurtdata(c.id)->field(c.name)
                      : rig.store->get_effectdata(c.id)->field(c.name);
      };
      if (c.kind == kAsserts) {
        try {
          read();
          // ADD_FAILURE records the failure and goes on, so the remaining cases are still checked;
          // FAIL would leave the test.
          ADD_FAILURE() << "no assertion";
        } catch (const AssertionError& e) {
          EXPECT_EQ(std::string(e.what()), std::string(c.hurt ? "hurtdata" : "effectexecdata") +
                                               " method(" + c.name + ") not found!");
        }
        continue;
      }
      const FieldValue v = read();
      // The predicates exclude each other: a present value satisfies exactly one of the four
      // below, an absent one none.
      EXPECT_EQ(v.present(), c.kind != kAbsent);
      EXPECT_EQ(v.is_number(), c.kind == kNumber);
      EXPECT_EQ(v.is_list(), c.kind == kList);
      EXPECT_EQ(v.is_lists(), c.kind == kLists);
      EXPECT_EQ(v.is_other(), c.kind == kOther);
    }
    const HurtRecord* h = rig.store->get_hurtdata(1);
    EXPECT_EQ(h->field("duration").number(), 10);
    EXPECT_EQ(values(h->field("hitexecs").list()), (std::vector<double>{0, 0, 0, 5}));
    const EffectExecRecord* e = rig.store->get_effectdata(1);
    EXPECT_EQ(values(e->field("param").lists()[0]), (std::vector<double>{1}));
    EXPECT_EQ(e->innereffs[0].ID, 292);
  }
}

// `exec` is one flat list in which block b, counted from 0, starts at element 19 * b + 1. Three
// blocks make 57 elements, so the last field of the third block is element 2 * 19 + 19 = 57.
TEST_P(ConfigRecordsTest, InnerEffectsAreCutInBlocksOf19) {
  const EffectExecRecord* e = store().get_effectdata(50001);
  const InnerEffectRecord& first = e->innereffs[0];
  const InnerEffectRecord& second = e->innereffs[1];
  const InnerEffectRecord& third = e->innereffs[2];
  EXPECT_EQ(first.ID, 292);
  // `params` and `hitdeadexecids` are not part of the 19 elements: they are the block's own lists
  // from `param` and `tok`.
  EXPECT_EQ(values(first.params), (std::vector<double>{150, 2, 117, 0}));
  EXPECT_TRUE(first.hitdeadexecids.empty());

  EXPECT_EQ(second.ID, 117);
  EXPECT_EQ(second.type, 3);
  EXPECT_EQ(second.label, 100002);
  EXPECT_EQ(second.changetype, 1);
  EXPECT_EQ(second.targetattribute, 2);
  EXPECT_EQ(second.valuebase, 10);
  EXPECT_EQ(second.changevalue, -500);
  EXPECT_EQ(second.levelup, -20);
  EXPECT_EQ(second.limitonoff, 1);
  EXPECT_EQ(second.limitvallowerbase, -1000);
  EXPECT_EQ(second.exitclear, 1);
  EXPECT_EQ(second.interval, 30);
  EXPECT_EQ(second.hurttype, 0);
  EXPECT_EQ(values(second.hitdeadexecids), (std::vector<double>{20005}));

  EXPECT_EQ(third.ID, 287);
  EXPECT_EQ(third.changevalue, 3);
  EXPECT_EQ(third.hurttype, 1);  // element 57, the last of `exec`
  EXPECT_EQ(values(third.params), (std::vector<double>{30001, 0}));

  // One block only; `param` of one list and an empty `tok`.
  const EffectExecRecord* single = store().get_effectdata(50002);
  EXPECT_EQ(single->innereffs[0].ID, 150);
  EXPECT_EQ(single->innereffs[0].interval, 10);
  // Entries past the last block can still be indexed; their numbers read as nullopt and their
  // lists as absent.
  EXPECT_EQ(single->innereffs[1].ID, std::nullopt);
  EXPECT_EQ(single->innereffs[2].hurttype, std::nullopt);
  EXPECT_TRUE(single->innereffs[0].params.present());
  EXPECT_FALSE(single->innereffs[1].params.present());
  EXPECT_FALSE(single->innereffs[0].hitdeadexecids.present());
}

// `group` and `innersummons` exist only in per-record mode, and `group`
// only with at least 9 conf positions.
TEST_P(ConfigRecordsTest, SummonGroupOnlyPerRecordWithNinePositions) {
  const SummonExecRecord* grouped = store().get_summonexecdata(60001);
  const SummonExecRecord* short_conf = store().get_summonexecdata(60002);
  EXPECT_EQ(grouped->conf_size, 9u);
  EXPECT_EQ(short_conf->conf_size, 8u);
  EXPECT_FALSE(short_conf->group.has_value());
  // In file mode both optionals are empty, so the test has to return before the dereferences
  // below.
  if (!per_record()) {
    EXPECT_FALSE(grouped->group.has_value());
    EXPECT_FALSE(grouped->innersummons.has_value());
    return;
  }
  ASSERT_TRUE(grouped->group.has_value());
  EXPECT_EQ(grouped->group->id, 1);
  EXPECT_EQ(grouped->group->weight, 5);
  EXPECT_EQ(grouped->group->value, 3);
  ASSERT_TRUE(grouped->innersummons.has_value());
  EXPECT_EQ((*grouped->innersummons)[0].summonid, 7001);
  EXPECT_EQ((*grouped->innersummons)[0].maxsummonnum, 4);
  EXPECT_EQ((*grouped->innersummons)[1].summonid, 7002);
  EXPECT_EQ((*grouped->innersummons)[1].onesample, 1);
  // The second entry exists although `exec` has no elements for it, so callers detect an unused
  // entry by its empty fields and not by a missing element.
  EXPECT_EQ((*short_conf->innersummons)[1].type, std::nullopt);  // `exec` holds one block
}

TEST_P(ConfigRecordsTest, SummonProperties) {
  const SummonPropRecord* other = store().get_summonpropdata(7001);
  EXPECT_EQ(other->conf_size, 28u);
  // Record 7001 has 28 positions and holds `otherside`; 7002 below stops at 27, so there it is
  // nullopt and not 0.
  EXPECT_EQ(other->otherside, 1);
  EXPECT_EQ(other->hurtpercent, 80);
  EXPECT_EQ(other->inherit, 5000);
  EXPECT_EQ(other->inheritP, 100);
  EXPECT_EQ(other->arr_size, 5u);
  // Stops the test here if the count is wrong, since the next lines index both lists.
  ASSERT_EQ(other->specialinherits.size(), 2u);
  EXPECT_EQ(values(other->specialinherits[0]), (std::vector<double>{6, 1000, 10}));
  EXPECT_EQ(other->specialinherits[1].size(), 2u);  // too short: skipped by readers
  EXPECT_EQ(values(other->inheritsetting), (std::vector<double>{1, 0}));

  const SummonPropRecord* own = store().get_summonpropdata(7002);
  EXPECT_EQ(own->conf_size, 27u);
  EXPECT_EQ(own->otherside, std::nullopt);
  EXPECT_EQ(values(own->inheritsetting), (std::vector<double>{2, 9001}));

  EXPECT_EQ(store().get_summonpropdata(7003)->arr_size, 3u);
  EXPECT_FALSE(store().get_summonpropdata(7003)->inheritsetting.present());
  const SummonPropRecord* number4 = store().get_summonpropdata(7004);
  EXPECT_FALSE(number4->specialinherits.present());  // `arr` element 4 is 0
  // A number in element 4 of `arr` removes only `specialinherits`; `inheritsetting` is still read
  // from the same `arr`.
  EXPECT_EQ(values(number4->inheritsetting), (std::vector<double>{3, 9002}));
}

TEST_P(ConfigRecordsTest, CharactersProjectilesAndSmallTables) {
  const CharacterRecord* c = store().get_characterdata(101);
  EXPECT_EQ(values(c->sk), (std::vector<double>{1001, 1002, 1003, 1006, 1020}));
  // Positions count from 1, so 3 * 1 + 1 = 4 is the first element of the second group of three.
  EXPECT_EQ(c->jxj.num(3 * 1 + 1), 1102);
  EXPECT_EQ(values(c->seq2), (std::vector<double>{0, 4}));
  const CharacterRecord* plain = store().get_characterdata(103);
  // An absent list and a present but empty one both iterate over nothing; present() is what
  // separates `seq2` from `label` here.
  EXPECT_FALSE(plain->seq2.present());
  EXPECT_TRUE(plain->label.present());
  EXPECT_TRUE(plain->label.empty());

  EXPECT_EQ(store().get_projectiledata(40001)->throwtype, 6);
  EXPECT_EQ(store().get_projectiledata(40001)->energyexec, 20001);
  EXPECT_EQ(store().get_systemconfig()->get_energy, 20);
  const NumLists* fp = store().get_convertfplist();
  // Guards the access to index 7, the last of the eight entries.
  ASSERT_EQ(fp->size(), 8u);
  EXPECT_EQ(values((*fp)[7]), (std::vector<double>{0, 500}));
}

}  // namespace
}  // namespace battleai::testing
