// Storage under the loaded records: list pools that never move finished
// lists, the identifier index, and chunked record tables.
#include <gtest/gtest.h>

#include <simdjson.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "../bench/config_gen.h"
#include "battleai/config/records.h"
#include "config/configtables.h"
#include "config/recordtable.h"
#include "support/config_test_host.h"

namespace battleai {
namespace {

// Lists of many sizes, some longer than a pool block, must keep their
// elements while later lists grow the pool.
TEST(ConfigStorageTest, PoolListsStayPutAcrossBlocks) {
  // The pool takes one list at a time: begin opens it, push appends, finish closes it and hands
  // back a span into the pool's own storage. The spans are kept here, not the elements, so a moved
  // or reused block would show up as wrong values.
  ListPool<double> pool;
  std::vector<std::span<const double>> lists;
  const std::size_t sizes[] = {0, 1, 3, 40000, 30000, 70000, 2, 200000, 5};
  // The counter runs on across lists, so no two elements in the pool are equal: the list of 1
  // holds 0, the list of 3 holds 1, 2, 3. An element overwritten by another list cannot pass by
  // chance.
  double next = 0;
  for (std::size_t size : sizes) {
    pool.begin();
    for (std::size_t i = 0; i < size; ++i)
      pool.push(next++);
    lists.push_back(pool.finish());
  }
  // Reading starts only after the last list is finished, when the early spans have lived through
  // all the growth.
  next = 0;
  for (std::size_t l = 0; l < lists.size(); ++l) {
    ASSERT_EQ(lists[l].size(), sizes[l]);
    for (double v : lists[l])
      ASSERT_EQ(v, next++) << "list " << l;
  }
}

// An id's position in the vector is also the index stored for it, so the ids must be distinct: a
// repeat would make insert return the earlier index instead of kNone.
TEST(ConfigStorageTest, IdIndexFindsEveryKindOfId) {
  IdIndex index;
  std::vector<double> ids;
  for (int i = 0; i < 5000; ++i)
    ids.push_back(20000 + i);  // a run
  for (int i = 1; i <= 3000; ++i)
    ids.push_back(1000.0 * i + 7e6);  // strided
  // The stride is 2^17, so these ids agree in their low 17 bits when taken as integers, which
  // crowds an index that spreads ids by low bits alone.
  for (int i = 1; i <= 3000; ++i)
    ids.push_back(131072.0 * i + 1e9);
  // Negative, fractional, beyond every 64-bit integer, and zero: ids that cannot be used directly
  // as an array position.
  ids.insert(ids.end(), {-5, 0.5, 12.75, 1e300, 0});
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ASSERT_EQ(index.insert(ids[i], static_cast<std::uint32_t>(i)), IdIndex::kNone);
  }
  for (std::size_t i = 0; i < ids.size(); ++i)
    ASSERT_EQ(index.find(ids[i]), i) << ids[i];
  // -0.0 and 0 compare equal but differ in their bits, so hashing the raw bits would separate
  // them.
  EXPECT_EQ(index.find(-0.0), index.find(0));
  // find is exact and does not floor: 20000 is present, yet 20000.5 finds nothing. 19999 lies just
  // below the run.
  EXPECT_EQ(index.find(20000.5), IdIndex::kNone);
  EXPECT_EQ(index.find(19999), IdIndex::kNone);
  // 12.75 is third from the end of the 11005 ids, so the insert returns 11002 and puts 99 in its
  // place.
  EXPECT_EQ(index.insert(12.75, 99), ids.size() - 3);  // the index stored before
  EXPECT_EQ(index.find(12.75), 99u);
}

// find_floor finds the floor of any id: fractions below and above 2^53
// (where doubles are whole), negative ids, -0, an empty index, and never
// a NaN or an infinity.
TEST(ConfigStorageTest, IdIndexFindFloorFloorsEveryKindOfId) {
  IdIndex empty;
  EXPECT_EQ(empty.find_floor(12), IdIndex::kNone);
  IdIndex index;
  const double ids[] = {0, 12, -5, 9007199254740992.0, 9007199254740994.0, 1e300, -1e300,
                        4503599627370495.0};
  for (std::size_t i = 0; i < std::size(ids); ++i)
    ASSERT_EQ(index.insert(ids[i], static_cast<std::uint32_t>(i)), IdIndex::kNone);
  // The wanted value is the position in ids of the floored id. Negative ids go down, not towards
  // zero: -4.5 becomes -5 and is found, while -5.5 becomes -6 and is not. 11.999 becomes 11, which
  // was not inserted.
  const struct {
    double id;
    std::uint32_t want;
  } cases[] = {
      {12.7, 1},  {12, 1},  {12.999, 1}, {11.999, IdIndex::kNone},
      {-4.5, 2},  {-5, 2},  {-5.5, IdIndex::kNone},
      {0.25, 0},  {-0.0, 0}, {-0.25, IdIndex::kNone},
      {9007199254740992.0, 3}, {9007199254740994.0, 4}, {1e300, 5}, {-1e300, 6},
      {4503599627370495.5, 7},  // 2^52 - 0.5: the last fractions a double holds
      {std::nan(""), IdIndex::kNone}, {HUGE_VAL, IdIndex::kNone}, {-HUGE_VAL, IdIndex::kNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(index.find_floor(c.id), c.want) << c.id;
}

TEST(ConfigStorageTest, RecordTableKeepsFileOrderAndLastDuplicate) {
  RecordTable<ProjectileRecord> table;
  // start hands out the record to fill in and commit files it under its id, so the id has to be
  // set between the two.
  const auto add = [&](double id, double throwtype) {
    ProjectileRecord& r = table.start();
    r.id = id;
    r.throwtype = throwtype;
    table.commit();
  };
  for (int i = 0; i < 1000; ++i)
    add(40000 + i, i);
  const ProjectileRecord* before = table.find(40999);
  add(40010, -1);  // a duplicate replaces record 40010 in place
  EXPECT_EQ(table.size(), 1000u);
  EXPECT_EQ(table.find(40010)->throwtype, -1);
  EXPECT_EQ(&table[10], table.find(40010));
  EXPECT_EQ(table.find(40999), before);  // filing never moves records
  // The duplicate used no slot of its own: the next new id lands at position 1000, straight after
  // the first thousand.
  add(41000, 7);
  EXPECT_EQ(table[1000].id, 41000);
}

// A generated configuration of a few MB, checked record by record against
// simdjson's DOM reading of the same files.
TEST(ConfigStorageTest, GeneratedConfigurationMatchesTheDom) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("battleai_config_test_" + std::to_string(::getpid()));
  bench::ConfigGenerator(0.05).write(folder);
  testing::StoreRig rig;
  // The rig starts out with the sample tables; they go, so that a generated table that was not
  // written fails the preload instead of being replaced by its sample.
  rig.reader.files.clear();
  for (std::string_view table : kConfigTables) {
    std::ifstream in(folder / (std::string(table) + ".txt"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rig.reader.files[testing::kFolder + std::string(table) + ".txt"] = text.str();
  }
  std::filesystem::remove_all(folder);
  const ConfigData& data = rig.store->preload_allconfigdata(testing::kFolder);

  // A simdjson parser owns the document it returns and reuses that memory for the next parse. Each
  // table must therefore be finished with before dom is called again.
  simdjson::dom::parser parser;
  const auto dom = [&](std::string_view table) {
    return parser.parse(rig.reader.files[testing::kFolder + std::string(table) + ".txt"]);
  };
  std::size_t hurts = 0;
  for (auto [key, value] : dom("_skill_hurt").get_object()) {
    const HurtRecord* h = data.hurts.find(std::stod(std::string(key)));
    ASSERT_NE(h, nullptr) << key;
    // DOM positions count from 0, whereas the loader's messages count from 1: at(7) here is conf
    // position 8 there.
    simdjson::dom::array conf = value["conf"];
    ASSERT_EQ(h->conf_size, conf.size());
    EXPECT_EQ(h->type, double(conf.at(7)));
    EXPECT_EQ(h->hitexecs[0], double(conf.at(15)));
    EXPECT_EQ(h->hitdeadexecids.size(), simdjson::dom::array(conf.at(39)).size());
    // Position 42 may hold something other than a list. When it is a list, its entries follow the
    // record's three fixed hit execs, so a list of 2 gives 5.
    if (conf.at(41).is_array()) {
      EXPECT_EQ(h->hitexecs.size(), 3 + simdjson::dom::array(conf.at(41)).size());
    }
    ++hurts;
  }
  // Each DOM key was found above; equal counts add that nothing else was loaded.
  EXPECT_EQ(hurts, data.hurts.size());
  std::size_t effects = 0;
  for (auto [key, value] : dom("_skill_effect").get_object()) {
    const EffectExecRecord* e = data.effects.find(std::stod(std::string(key)));
    ASSERT_NE(e, nullptr) << key;
    simdjson::dom::array exec = value["exec"];
    // exec lays three groups of 19 values end to end: they start at 0, 19 and 38, and their last
    // values sit at 18, 37 and 56.
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(e->innereffs[i].ID, double(exec.at(19 * i)));
      EXPECT_EQ(e->innereffs[i].hurttype, double(exec.at(19 * i + 18)));
    }
    simdjson::dom::array param = value["param"];
    EXPECT_EQ(e->innereffs[2].params.size(), simdjson::dom::array(param.at(2)).size());
    ++effects;
  }
  EXPECT_EQ(effects, data.effects.size());
  EXPECT_EQ(data.skills.size(), dom("_skill_list").get_object().size());
  EXPECT_EQ(data.talents.size(), dom("_domineer_site_list_hash").get_object().size());
}

}  // namespace
}  // namespace battleai
