// The proxies of the host objects, one row per method, and their tables.
#include "support/object_proxies.h"

#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace battleai::testing {

// The other methods of the class are defined inside it, so with the Itanium C++ ABI this
// definition is what makes the compiler emit the vtable in this one object file.
ProxyAnswers::~ProxyAnswers() = default;

namespace {

// The rows of a proxy: KIND(name, params, args) forwards `name` to the
// engine's object; `in(x)` in args hands the engine its own object for a
// proxy the layer passes. Numbers, codes and truth values go through the
// answers as they are, objects, values and lists as proxies first.
// clang-format off
#define PROXY_NUMBER(name, params, args) \
  double name params override { return answers().number(target_->name args); }
// The engine's method runs before the answers are asked, so its side effects happen whatever
// number the layer is then told.
#define PROXY_CODE(name, params, args) \
  int name params override { return answers().code(target_->name args); }
// params and args bring their own parentheses, which keeps their commas inside one macro argument:
// PROXY_TRUTH(has_tag, (Key name), (name)) becomes a has_tag(Key name) override that calls
// target_->has_tag(name).
#define PROXY_TRUTH(name, params, args) \
  bool name params override { return answers().truth(target_->name args); }
// The value is mapped before the answers see it, so an override that looks into it finds a proxy
// and not an engine object.
#define PROXY_VALUE(name, params, args) \
  Value name params override { return answers().value(map_.to_layer(target_->name args)); }
// Nothing comes back, so the answers are not asked; the engine gets the layer's arguments with
// in() applied where the row says so.
#define PROXY_VOID(name, params, args) \
  void name params override { target_->name args; }
// `kind` is the name of the ProxyAnswers method to ask, and the pointer type picks the to_layer
// overload. A nullptr from the engine still goes through the answers, so an override may put an
// object in its place. `nil_ok` is passed on for the override to heed; the row itself does not
// check the result.
#define PROXY_OBJECT(Type, kind, nil_ok, name, params, args) \
  Type* name params override { return answers().kind(map_.to_layer(target_->name args), nil_ok); }
// The answers are not asked here because the list overloads of to_layer already apply length and
// the answer of each entry; asking again would change the entries twice.
#define PROXY_LIST(Type, name, params, args) \
  Type name params override { return map_.to_layer(target_->name args); }
// clang-format on

// What every proxy holds: its engine object and the tables.
template <typename Object>
class ProxyBase : public Object {
 public:
  // Neither argument is owned. The engine object must live as long as calls are made on its proxy;
  // the map outlives the proxy, since the proxy sits in the map's own tables.
  ProxyBase(Object* target, ObjectProxies& map) : target_(target), map_(map) {}

 protected:
  // Fetched through the map on each call, so all proxies of one map share the same answers.
  ProxyAnswers& answers() const { return map_.answers(); }
  template <typename T>
  T* in(T* object) const {
    // Stops the process when the pointer is neither nullptr nor a known proxy. This happens while
    // the arguments are evaluated, before the engine's method is entered.
    return map_.to_engine(object);
  }
  // Chosen for values, where the pointer template above cannot match. A character inside the value
  // is swapped for the engine's own, and other contents are copied as they are.
  Value in(const Value& v) const { return map_.to_engine(v); }

  // Protected and not private because the rows expanded in the derived classes name it directly.
  Object* target_;
  // Shared by all proxies of one map, so an object reached through two different proxies has the
  // same pointer both times.
  ObjectProxies& map_;
};

// Each row is an override, so one whose signature drifts from the interface does not compile.
// Index spans go to the engine uncopied, while objects and values pass through in(). Methods that
// return a struct by value have no row kind and are written out by hand.
class ProxyCharacter final : public ProxyBase<Character> {
 public:
  using ProxyBase::ProxyBase;

  // Identity.
  PROXY_NUMBER(get_myid, (), ())
  PROXY_CODE(get_roletype, (), ())
  PROXY_TRUTH(is_summon, (), ())
  PROXY_CODE(get_teamside, (), ())
  PROXY_OBJECT(Character, character, true, get_summonsource, (), ())
  PROXY_NUMBER(get_killer_myid, (), ())
  PROXY_CODE(get_fakesummontype, (), ())
  PROXY_NUMBER(get_summon_beattackrate, (), ())
  PROXY_NUMBER(get_summonproperty_treatrate, (), ())

  // Attributes.
  PROXY_NUMBER(get_attr, (int attr), (attr))
  PROXY_VOID(set_attr, (int attr, double value), (attr, value))
  PROXY_VOID(update_hp, (double hp), (hp))
  PROXY_VOID(update_energy, (double energy), (energy))
  PROXY_NUMBER(get_attackspeed, (), ())
  PROXY_VOID(set_attackspeed, (double speed), (speed))

  // Data slots, named values, tags.
  PROXY_VALUE(get_data, (int opcode), (opcode))
  PROXY_VOID(set_data, (int opcode, const Value& value), (opcode, in(value)))
  PROXY_VALUE(get_val, (Key key), (key))
  PROXY_VOID(set_val, (Key key, const Value& value), (key, in(value)))
  PROXY_NUMBER(get_val, (Key key, std::span<const double> index), (key, index))
  PROXY_VOID(set_val, (Key key, std::span<const double> index, double value), (key, index, value))
  PROXY_TRUTH(has_tag, (Key name), (name))
  PROXY_VOID(add_tag, (Key name), (name))
  PROXY_VOID(erase_tag, (Key name), (name))
  PROXY_NUMBER(get_tag, (Key name), (name))
  PROXY_VOID(set_tag, (Key name, double count), (name, count))

  // Effects, casters and marks.
  PROXY_TRUTH(has_effect, (int effect), (effect))
  PROXY_LIST(InnerEffectList, get_innereffects, (int effect), (effect))
  PROXY_NUMBER(get_remaineffectcd, (int effect), (effect))
  PROXY_OBJECT(EffectCaster, effectcaster, true, get_effectcaster, (double myid), (myid))
  PROXY_TRUTH(has_caster, (int castertype, double id), (castertype, id))
  PROXY_TRUTH(has_mark, (double markid), (markid))

  // Action state.
  PROXY_CODE(get_currentaction, (), ())
  PROXY_VOID(set_currentaction, (int action), (action))
  PROXY_NUMBER(get_localtick, (), ())
  PROXY_NUMBER(get_starttick, (), ())
  PROXY_VOID(set_starttick, (double tick), (tick))
  PROXY_NUMBER(get_totaltick, (), ())
  PROXY_VOID(set_totaltick, (double ticks), (ticks))
  PROXY_NUMBER(get_actionatt, (int slot), (slot))
  PROXY_VOID(set_actionatt, (int slot, double value), (slot, value))
  PROXY_TRUTH(is_in_accu_state, (), ())
  PROXY_TRUTH(is_entereffectaction, (), ())
  PROXY_NUMBER(get_nextalternateaccumaxtick, (double skillid), (skillid))
  PROXY_NUMBER(get_currentalternateaccumaxtick, (double skillid), (skillid))
  PROXY_VOID(set_currentalternateaccumaxtick, (double skillid, double tick), (skillid, tick))

  // Skills and talents.
  PROXY_LIST(std::span<const IdLevel>, get_skill_list, (), ())
  PROXY_NUMBER(get_skilllevel, (double skillid), (skillid))
  PROXY_TRUTH(has_skill, (double skillid), (skillid))
  PROXY_OBJECT(SpecialSkill, specialskill, true, get_special_skill, (int condition), (condition))
  PROXY_NUMBER(get_skillseqindex, (), ())
  PROXY_VOID(set_skillseqindex, (double index), (index))
  PROXY_NUMBER(get_skillseqindex2, (), ())
  PROXY_VOID(set_skillseqindex2, (double index), (index))
  PROXY_TRUTH(has_skillinfobackup, (double skillid), (skillid))
  PROXY_VOID(backup_skillinfo, (double skillid, double level), (skillid, level))
  PROXY_NUMBER(get_skillinfobackup, (double skillid), (skillid))
  PROXY_VOID(update_skilllevel, (double skillid, double level), (skillid, level))
  PROXY_LIST(std::span<const IdLevel>, get_talentlist, (), ())
  IdLevel get_normalskill() override {
    // The engine is asked once and both numbers come from that one answer, so they belong to the
    // same skill.
    const IdLevel honest = target_->get_normalskill();
    // Id before level, the order used for the entries of a skill list too, so answers that count
    // or draw per call meet both cases alike.
    const double id = answers().number(honest.id);
    const double level = answers().number(honest.level);
    // With answers that add 1 to every number, an engine skill {7, 3} reaches the layer as {8, 4}.
    return {id, level};
  }

  // Targets and lists.
  PROXY_OBJECT(Character, character, true, get_currenttarget, (), ())
  PROXY_VOID(set_currenttarget, (Character * target), (in(target)))
  PROXY_TRUTH(is_currenttargetconfirmed, (), ())
  PROXY_VOID(set_is_currenttargetconfirmed, (bool confirmed), (confirmed))
  PROXY_OBJECT(Character, character, true, get_specialskilltarget, (), ())
  PROXY_VOID(set_specialskilltarget, (Character * target), (in(target)))
  PROXY_OBJECT(Character, character, true, get_duel_target, (), ())
  PROXY_TRUTH(is_induel, (), ())
  PROXY_OBJECT(Character, character, true, get_target_for_focus, (), ())
  PROXY_TRUTH(is_in_taunt, (), ())
  PROXY_TRUTH(is_in_charm, (), ())
  PROXY_TRUTH(is_in_half_charm, (), ())
  PROXY_LIST(CharacterList, get_currentfriendlist, (), ())
  PROXY_LIST(CharacterList, get_currentrivallist, (), ())
  PROXY_LIST(CharacterList, get_tmp_friends, (), ())
  PROXY_LIST(CharacterList, get_tmp_rivals, (), ())
  PROXY_LIST(CharacterList, get_summons, (), ())
  PROXY_NUMBER(get_direction, (), ())
  PROXY_NUMBER(get_stationary_direction, (), ())
  PROXY_NUMBER(get_stationary_x, (), ())
  PROXY_NUMBER(get_stationary_y, (), ())
  PROXY_VOID(set_team_list_info,
             (int charlisttype, int aiteamlisttype, int side, double cluster, bool flag),
             (charlisttype, aiteamlisttype, side, cluster, flag))

  // Findability and target records.
  PROXY_TRUTH(canbeattack, (Character * attacker, bool is_ignore), (in(attacker), is_ignore))
  PROXY_TRUTH(is_findabletoattacker, (Character * attacker, bool is_ignore),
              (in(attacker), is_ignore))
  PROXY_TRUTH(is_findabletoskillcaster, (Character * skillcaster), (in(skillcaster)))
  PROXY_VOID(reset_traversal_targetrecord, (), ())
  PROXY_TRUTH(is_targetlockedbytraversal, (Character * target), (in(target)))
  PROXY_VOID(pick_traversal_target, (Character * target, double tick), (in(target), tick))
  PROXY_TRUTH(is_target26foundfirst, (), ())
  PROXY_OBJECT(Character, character, true, get_target26firstfoundtarget, (), ())

  // Notifications.
  PROXY_VOID(on_startcastskill, (double skillid), (skillid))
  PROXY_VOID(on_frienddead, (Character * dead), (in(dead)))
  PROXY_VOID(on_hpdelta, (double delta), (delta))
  PROXY_VOID(exit_duel, (), ())
  PROXY_VOID(marks_on_selfenterdead, (), ())
  PROXY_VOID(on_escape, (), ())
  PROXY_VOID(on_hurt,
             (bool is_fromeffect, double id, double hpdelta, double hurttype, Character* source,
              double casterid),
             (is_fromeffect, id, hpdelta, hurttype, in(source), casterid))
  PROXY_VOID(on_criticalhitskillrelease, (), ())
  PROXY_VOID(on_castcriticalhurt, (), ())
  PROXY_VOID(on_hurthit, (double hurtid), (hurtid))
};

// can_cast takes its character back to the engine's own before asking, because the engine must not
// test the proxy.
class ProxySpecialSkill final : public ProxyBase<SpecialSkill> {
 public:
  using ProxyBase::ProxyBase;
  PROXY_TRUTH(can_cast, (Character * character), (in(character)))
  PROXY_NUMBER(get_skillid, (), ())
  PROXY_NUMBER(get_skillidindex, (), ())
  PROXY_NUMBER(get_skilllevel, (), ())
};

// The true or false in an object row tells the answers whether nullptr is allowed: get_origin and
// get_target say false, their safe counterparts true. An override that turns answers into nullptr
// has to respect it, as the rows do not.
class ProxyInnerEffect final : public ProxyBase<InnerEffect> {
 public:
  using ProxyBase::ProxyBase;

  // Written by hand because the answer is a struct whose members need different treatment.
  InnerExec get_innerexec() override {
    const InnerExec honest = target_->get_innerexec();
    const double execid = answers().number(honest.execid);
    // The effect is an int and goes through code, while its neighbours are doubles and go through
    // number.
    const int effect = answers().code(honest.effect);
    const double index = answers().number(honest.index);
    // Filled by position, so the order here must follow the order of the members in InnerExec.
    return {execid, effect, index};
  }
  PROXY_NUMBER(get_uid, (), ())
  PROXY_OBJECT(EffectCaster, effectcaster, true, get_parentcaster, (), ())
  PROXY_NUMBER(get_skill_id, (), ())
  PROXY_NUMBER(get_skill_level, (), ())
  PROXY_OBJECT(Projectile, projectile, true, get_projectile, (), ())
  PROXY_OBJECT(Character, character, false, get_origin, (), ())
  PROXY_OBJECT(Character, character, true, get_originsafe, (), ())
  PROXY_OBJECT(Character, character, false, get_target, (), ())
  PROXY_OBJECT(Character, character, true, get_targetsafe, (), ())

  PROXY_TRUTH(get_is_debuffed, (), ())
  PROXY_VOID(check_clean_same_type_exec, (), ())
  PROXY_VOID(set_is_ignorehitlabel, (bool ignore), (ignore))
  PROXY_NUMBER(get_changevalue, (), ())
  PROXY_VOID(set_changevalue, (double value), (value))
  PROXY_VALUE(get_innerdata, (Key key), (key))
  PROXY_VOID(set_innerdata, (Key key, const Value& value), (key, in(value)))
  PROXY_TRUTH(has_innerdata, (Key key), (key))
  PROXY_TRUTH(is_temp_invalid, (), ())
  PROXY_VOID(set_temp_invalid, (bool invalid), (invalid))
  PROXY_VOID(set_valid, (bool valid), (valid))
  PROXY_TRUTH(is_erased, (), ())
  PROXY_VOID(remove_ui_effect, (), ())
  PROXY_VOID(remove_body_effect, (), ())
  PROXY_VOID(cast_ui_effect, (double ticks), (ticks))
  PROXY_VOID(cast_body_effect, (double ticks), (ticks))

  PROXY_TRUTH(is_attr_effect, (), ())
  PROXY_NUMBER(apply_attr_on_target, (Character * character, int attr, double value),
               (in(character), attr, value))
  PROXY_VOID(deapply_attr_on_target,
             (Character * character, int attr, double value, double realchange),
             (in(character), attr, value, realchange))
  PROXY_NUMBER(get_attr_realchangevalue, (), ())
  PROXY_VOID(set_attr_realchangevalue, (double value), (value))
  PROXY_NUMBER(get_attr_realchangevalue_origin, (), ())
  PROXY_VOID(set_attr_realchangevalue_origin, (double value), (value))
};

// The engine's caster receives its own characters as targets; the cast has no answer to change,
// the animation result does.
class ProxyEffectCaster final : public ProxyBase<EffectCaster> {
 public:
  using ProxyBase::ProxyBase;
  PROXY_NUMBER(get_effectid, (), ())
  PROXY_NUMBER(get_myid, (), ())
  PROXY_VOID(cast_innereffect_by_idx, (double index, Character* target), (index, in(target)))
  PROXY_NUMBER(get_stateanimation_result, (Character * target), (in(target)))
};

// The layer only passes a summon caster back to the host.
class ProxySummonCaster final : public ProxyBase<SummonCaster> {
 public:
  using ProxyBase::ProxyBase;
};

// The origin is marked as not nullable, although the projectile itself may be nullptr where an
// inner effect answers it.
class ProxyProjectile final : public ProxyBase<Projectile> {
 public:
  using ProxyBase::ProxyBase;
  PROXY_NUMBER(get_projectileid, (), ())
  PROXY_NUMBER(get_distancefromlasthit, (), ())
  PROXY_NUMBER(get_skillid, (), ())
  PROXY_NUMBER(get_skilllevel, (), ())
  PROXY_OBJECT(Character, character, false, get_origin, (), ())
  PROXY_NUMBER(get_currentx, (), ())
  PROXY_NUMBER(get_currenty, (), ())
};

#undef PROXY_NUMBER
#undef PROXY_CODE
#undef PROXY_TRUTH
#undef PROXY_VALUE
#undef PROXY_VOID
#undef PROXY_OBJECT
#undef PROXY_LIST

// A proxy that misses a method added to its interface fails here.
static_assert(!std::is_abstract_v<ProxyCharacter>);
// These checks name the kind that is incomplete, instead of leaving the error to the make_unique
// call inside ProxyTable.
static_assert(!std::is_abstract_v<ProxySpecialSkill>);
static_assert(!std::is_abstract_v<ProxyInnerEffect>);
static_assert(!std::is_abstract_v<ProxyEffectCaster>);
// This class has no rows, so the check holds only while SummonCaster has no pure virtual method.
static_assert(!std::is_abstract_v<ProxySummonCaster>);
static_assert(!std::is_abstract_v<ProxyProjectile>);

// Being noreturn, it lets the callers use their lookup result right after the check without a
// further branch.
[[noreturn]] void stray(const char* kind, const void* p, const char* what) {
  std::fprintf(stderr, "object proxies: %s %p %s\n", kind, p, what);
  // abort need not flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

// The proxies of one kind of object: one per engine object, and the engine
// object of each proxy. Only looked up, never walked: the order kept is
// the order of making.
template <typename Object, typename Proxy>
class ProxyTable {
 public:
  // The text is kept by pointer and must outlive the table; Tables passes string literals.
  explicit ProxyTable(const char* kind) : kind_(kind) {}

  // Finds or makes the proxy. Asked twice for the same object, it returns the same pointer and
  // order_ grows by one entry, not two.
  Object* to_layer(Object* object, ObjectProxies& map) {
    if (object == nullptr) return nullptr;
    // engine_of_ is keyed by proxies, so a hit means the engine has answered with one. Going on
    // would wrap a proxy in a second proxy and hide the leak.
    if (engine_of_.contains(object)) stray(kind_, object, "came back from the engine as its own");
    // One lookup does both jobs: a known object keeps its entry and made is false, a new one gets
    // an empty pointer to be filled below.
    auto [at, made] = proxies_.try_emplace(object);
    if (made) {
      // The iterator stays good here because the proxy's constructor just stores its arguments and
      // adds nothing to the table.
      at->second = std::make_unique<Proxy>(object, map);
      // Stored under the interface pointer, the same one the layer receives and later passes back.
      engine_of_.emplace(at->second.get(), object);
      order_.push_back(at->second.get());
    }
    return at->second.get();
  }

  // The reverse of to_layer, by lookup alone: it adds no entry, so an object must have been handed
  // to the layer before it can come back.
  Object* to_engine(Object* proxy) const {
    if (proxy == nullptr) return nullptr;
    const auto at = engine_of_.find(proxy);
    // An engine object passed directly fails here as well, since it appears in engine_of_ as a
    // value and not as a key.
    if (at == engine_of_.end()) stray(kind_, proxy, "reached the engine and is no proxy");
    return at->second;
  }

  // A view of order_, which may move its storage when the next proxy is made. Take it anew after
  // any call that can make one.
  std::span<Object* const> made() const { return order_; }

 private:
  const char* kind_;
  // Owns the proxies. Entries are not removed before the table goes, so pointers held by the layer
  // stay valid that long.
  std::unordered_map<Object*, std::unique_ptr<Proxy>> proxies_;
  // From proxy to engine object, owning neither.
  std::unordered_map<Object*, Object*> engine_of_;
  // Kept because the order of an unordered_map may depend on the addresses; picks from this vector
  // repeat when the objects are first met in the same order.
  std::vector<Object*> order_;
};

}  // namespace

// One table per interface, so a pointer is checked against proxies of its own kind.
struct ObjectProxies::Tables {
  ProxyTable<Character, ProxyCharacter> characters{"character"};
  ProxyTable<InnerEffect, ProxyInnerEffect> innereffects{"inner effect"};
  ProxyTable<EffectCaster, ProxyEffectCaster> effectcasters{"effect caster"};
  ProxyTable<SummonCaster, ProxySummonCaster> summoncasters{"summon caster"};
  ProxyTable<Projectile, ProxyProjectile> projectiles{"projectile"};
  ProxyTable<SpecialSkill, ProxySpecialSkill> specialskills{"special skill"};
  // The storage of the last list answer of each kind.
  std::unique_ptr<std::vector<Character*>> character_list;
  // Shared by all characters and effect numbers: a second get_innereffects frees the list of the
  // first, even if it was asked of someone else.
  std::unique_ptr<std::vector<InnerEffect*>> innereffect_list;
  // Skill and talent lists share this storage, so get_talentlist frees the list that
  // get_skill_list returned.
  std::unique_ptr<std::vector<IdLevel>> idlevel_list;
};

// own_answers_ is declared before answers_ and so is built first, which answers_ relies on when it
// takes the pointer from it. With answers given by the caller, own_answers_ stays empty.
ObjectProxies::ObjectProxies(ProxyAnswers* answers)
    : own_answers_(answers == nullptr ? std::make_unique<ProxyAnswers>() : nullptr),
      answers_(answers == nullptr ? own_answers_.get() : answers),
      tables_(std::make_unique<Tables>()) {}

// Defined here because deleting Tables through its unique_ptr needs the complete type, which the
// header does not have.
ObjectProxies::~ObjectProxies() = default;

// Passes this map along so that a new proxy can map its own answers and arguments through the same
// tables.
Character* ObjectProxies::to_layer(Character* c) {
  return tables_->characters.to_layer(c, *this);
}
InnerEffect* ObjectProxies::to_layer(InnerEffect* e) {
  return tables_->innereffects.to_layer(e, *this);
}
EffectCaster* ObjectProxies::to_layer(EffectCaster* c) {
  return tables_->effectcasters.to_layer(c, *this);
}
SummonCaster* ObjectProxies::to_layer(SummonCaster* c) {
  return tables_->summoncasters.to_layer(c, *this);
}
Projectile* ObjectProxies::to_layer(Projectile* p) {
  return tables_->projectiles.to_layer(p, *this);
}
SpecialSkill* ObjectProxies::to_layer(SpecialSkill* s) {
  return tables_->specialskills.to_layer(s, *this);
}
// Only a character inside a value is an object to swap; other values are returned as copies.
Value ObjectProxies::to_layer(const Value& v) {
  return v.is_character() ? Value(to_layer(v.as_character())) : v;
}

// Fresh storage for every list, so that the last one's is freed.
CharacterList ObjectProxies::to_layer(CharacterList list) {
  // Built beside the old list and swapped in at the end, so the two are alive together and the new
  // one cannot land at the old address.
  auto fresh = std::make_unique<std::vector<Character*>>();
  // An empty list stays empty without asking the answers, which also keeps the modulo below from
  // dividing by zero.
  const std::size_t n = list.empty() ? 0 : answers_->length(list.size());
  fresh->reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The index wraps: of 3 entries, a length of 5 gives entries 0, 1, 2, 0, 1, and a length of 2
    // gives 0, 1.
    Character* proxy = to_layer(list[i % list.size()]);
    // false, because a list entry may not be nullptr. A repeated entry is asked about again, so
    // its copies may end up different.
    fresh->push_back(answers_->character(proxy, false));
  }
  // This assignment frees the previous character list, whichever method it came from: a friend
  // list is gone once a rival list is asked for.
  tables_->character_list = std::move(fresh);
  return *tables_->character_list;
}

// Works as for characters but with its own storage, so asking for inner effects leaves the last
// character list readable.
InnerEffectList ObjectProxies::to_layer(InnerEffectList list) {
  auto fresh = std::make_unique<std::vector<InnerEffect*>>();
  const std::size_t n = list.empty() ? 0 : answers_->length(list.size());
  fresh->reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    InnerEffect* proxy = to_layer(list[i % list.size()]);
    fresh->push_back(answers_->innereffect(proxy, false));
  }
  tables_->innereffect_list = std::move(fresh);
  return *tables_->innereffect_list;
}

// Entries hold plain numbers and need no proxies, yet they are copied too, so that changed numbers
// do not touch the engine's list.
std::span<const IdLevel> ObjectProxies::to_layer(std::span<const IdLevel> list) {
  auto fresh = std::make_unique<std::vector<IdLevel>>();
  const std::size_t n = list.empty() ? 0 : answers_->length(list.size());
  fresh->reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const IdLevel& entry = list[i % list.size()];
    // For the list {10, 1}, {20, 2} at its full length the answers are asked for 10, 1, 20 and 2,
    // in that order.
    const double id = answers_->number(entry.id);
    const double level = answers_->number(entry.level);
    fresh->push_back({id, level});
  }
  tables_->idlevel_list = std::move(fresh);
  return *tables_->idlevel_list;
}

// The to_engine overloads do not ask the answers. If an override swapped one proxy for another,
// the engine gets the object behind the proxy the layer really passed.
Character* ObjectProxies::to_engine(Character* c) {
  return tables_->characters.to_engine(c);
}
InnerEffect* ObjectProxies::to_engine(InnerEffect* e) {
  return tables_->innereffects.to_engine(e);
}
EffectCaster* ObjectProxies::to_engine(EffectCaster* c) {
  return tables_->effectcasters.to_engine(c);
}
SummonCaster* ObjectProxies::to_engine(SummonCaster* c) {
  return tables_->summoncasters.to_engine(c);
}
Projectile* ObjectProxies::to_engine(Projectile* p) {
  return tables_->projectiles.to_engine(p);
}
SpecialSkill* ObjectProxies::to_engine(SpecialSkill* s) {
  return tables_->specialskills.to_engine(s);
}
// Undoes the Value overload of to_layer, so that data the layer stores in the engine holds the
// engine's own characters.
Value ObjectProxies::to_engine(const Value& v) {
  return v.is_character() ? Value(to_engine(v.as_character())) : v;
}
// Works on a copy, so the layer's parameter keeps its proxies. The numbers in it go over as the
// layer set them.
HurtParam ObjectProxies::to_engine(const HurtParam& p) {
  HurtParam engine = p;
  // Each object pointer in HurtParam needs a line of its own here; a pointer added to the struct
  // without one would carry a proxy into the engine. nullptr stays nullptr.
  engine.projectile = to_engine(p.projectile);
  engine.stathurtsourcealt = to_engine(p.stathurtsourcealt);
  engine.innereffect = to_engine(p.innereffect);
  return engine;
}

// Like the four below, it returns a view that the making of another proxy of the same kind may
// invalidate.
std::span<Character* const> ObjectProxies::characters() const {
  return tables_->characters.made();
}
std::span<InnerEffect* const> ObjectProxies::innereffects() const {
  return tables_->innereffects.made();
}
std::span<EffectCaster* const> ObjectProxies::effectcasters() const {
  return tables_->effectcasters.made();
}
std::span<SpecialSkill* const> ObjectProxies::specialskills() const {
  return tables_->specialskills.made();
}
std::span<Projectile* const> ObjectProxies::projectiles() const {
  return tables_->projectiles.made();
}

}  // namespace battleai::testing
