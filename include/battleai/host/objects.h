// Host objects handed to the layer: characters, special skills, inner
// effects, effect casters, summon casters, projectiles, projectile casters
// and the battle callback. The host owns every object; the layer calls their
// methods only on the battle thread.
//
// How long an object stays valid (the host guarantees, the layer relies on):
// - An object the host hands out (as an argument of a hook, an answer, or an
//   entry of a list) stays valid, and answers its methods, until the next
//   on_update_end of the layer's context hooks returns, even when the
//   character dies or leaves the battle meanwhile. Tasks scheduled during an
//   update (the attack exit's) run in that on_update_end and may use the
//   characters they were given.
// - Beyond that the layer keeps no object, only myids: state kept across
//   updates (the opposite-side summons of the per-battle cache, the tally of
//   the strongest attacker) holds myids and looks each up again with
//   get_character_by_myid, skipping one that is gone (nullptr).
//
// Lists (CharacterList, InnerEffectList, other spans the host returns) are
// views into the host's storage, valid only until the layer's next call into
// the host, whatever that call is: an execution, a trigger, adding or
// cleaning effects or a change of hit points may rebuild them. The layer
// copies a list into a leased scratch list before any loop that calls the
// host, and never keeps a span past its next host call. The entries (the
// objects) stay valid as above.
//
// Call order: the layer reads each host answer into a named local, in the
// order its algorithm gives, before passing it on; it never passes two host
// calls (or calls that reach the host) as arguments of one call or as
// operands of one expression, whose order C++ leaves to the compiler. So the
// host sees the same calls in the same order from every build of the layer.
//
// Conventions shared with services.h:
// - Numbers are double: myids, skill, exec, hurt, mark and summon ids, ticks,
//   levels, amounts, hit label ids, hurt types, hurt properties and hit
//   types (these come from configuration records and double as label ids).
// - Codes of a fixed enumeration are int: attribute index (AttrType), data
//   opcode, team side, team list kinds, caster type, business type, action
//   type, action attribute slot, effect number, skill cast condition,
//   dead-run condition, role type, fake-summon type, summon pool type, audio
//   channel and tag.
//   Where such a code comes from configuration the layer floors it first.
// - A character, inner effect, effect caster or projectile that is nil is
//   nullptr.
// - Dynamic values (named values, data slots, inner data) are Value.
// - Named values kept under further index keys are counters: they are read
//   and written with a span of index numbers and read 0 when never set.
// - Lists that the host returns are spans over storage the host owns, valid
//   as said above. A nil list is an empty span, except where a method says
//   that nil and empty differ (then it returns std::optional).
// - Keys of named values, tags and inner data are Key (keys.h): a fixed key
//   carries a dense id for flat storage, a run-time key its text only.
#pragma once

#include <span>
#include <string_view>

#include "battleai/host/keys.h"
#include "battleai/host/value.h"

namespace battleai {

class Character;
class SpecialSkill;
class InnerEffect;
class EffectCaster;
class SummonCaster;
class Projectile;
class ProjectileCaster;
class BattleCallback;

// The hurt parameter record: one hurt on one target, owned by the hurt
// pipeline. Some host effect checks receive it to read the hurt.
struct HurtParam;

// A skill or a talent as a character lists it: its id and its level.
struct IdLevel {
  double id = 0;
  double level = 0;
  bool operator==(const IdLevel&) const = default;
};

// Where an inner effect comes from: its effect exec record, its effect
// number and its position within that record counted from 0.
struct InnerExec {
  double execid = 0;
  int effect = 0;
  double index = 0;
  bool operator==(const InnerExec&) const = default;
};

using CharacterList = std::span<Character* const>;
using InnerEffectList = std::span<InnerEffect* const>;

// One fighter: hero, monster, summon or cannon.
class Character {
 public:
  virtual ~Character() = default;

  // Identity.
  // The character's identifier within the battle.
  virtual double get_myid() = 0;
  // Role of the character; 2 is a captain.
  virtual int get_roletype() = 0;
  // Whether the character is a summon.
  virtual bool is_summon() = 0;
  // The character's team side (TeamSide).
  virtual int get_teamside() = 0;
  // The summon's summoner, or nullptr.
  virtual Character* get_summonsource() = 0;
  // Myid of the character that killed this one.
  virtual double get_killer_myid() = 0;
  // Fake-summon kind of a summon: 0 a plain summon, 3 never found by search.
  virtual int get_fakesummontype() = 0;
  // Percent applied to every hurt that strikes this summon.
  virtual double get_summon_beattackrate() = 0;
  // Percent applied to every heal that this summon receives.
  virtual double get_summonproperty_treatrate() = 0;

  // Attributes.
  // Value of attribute `attr` (AttrType). The attribute searches ask for
  // the numbers their configuration lists, which may name no attribute
  // (below 0, ATTR_CNT or above): answer a value that stands for none,
  // such as 0.
  virtual double get_attr(int attr) = 0;
  // Sets attribute `attr` (AttrType) to `value`.
  virtual void set_attr(int attr, double value) = 0;
  // Sets the hit points to `hp`; the host clamps them.
  virtual void update_hp(double hp) = 0;
  // Sets the energy to `energy`; the host clamps it.
  virtual void update_energy(double energy) = 0;
  // Attack speed in percent.
  virtual double get_attackspeed() = 0;
  // Sets the attack speed in percent.
  virtual void set_attackspeed(double speed) = 0;

  // Data slots, by character data opcode.
  // The value in slot `opcode`; nil when empty.
  virtual Value get_data(int opcode) = 0;
  // Writes slot `opcode`.
  virtual void set_data(int opcode, const Value& value) = 0;

  // Named values, by Key (keys.h): a fixed key carries its dense id, so the
  // host may keep these in a flat array; a run-time key carries only its
  // text. Overrides of one get_val or set_val hide the others in the
  // overriding class; add a using-declaration there when calling it directly.
  // The value under `key`; nil when never set.
  virtual Value get_val(Key key) = 0;
  // Stores `value` under `key`.
  virtual void set_val(Key key, const Value& value) = 0;
  // The counter under `key` and the index keys `index`; 0 when never set.
  virtual double get_val(Key key, std::span<const double> index) = 0;
  // Stores the counter under `key` and the index keys `index`.
  virtual void set_val(Key key, std::span<const double> index, double value) = 0;

  // Tags with counts, by Key (keys.h), as named values.
  // Whether the character carries tag `name`.
  virtual bool has_tag(Key name) = 0;
  // Adds tag `name`.
  virtual void add_tag(Key name) = 0;
  // Removes tag `name` with its count.
  virtual void erase_tag(Key name) = 0;
  // The count of tag `name`; 0 for an absent tag.
  virtual double get_tag(Key name) = 0;
  // Sets the count of tag `name`, adding the tag when absent.
  virtual void set_tag(Key name, double count) = 0;

  // Effects, casters and marks.
  // Whether any inner effect of number `effect` runs on the character.
  virtual bool has_effect(int effect) = 0;
  // The inner effects of number `effect` running on the character.
  virtual InnerEffectList get_innereffects(int effect) = 0;
  // Remaining cooldown of effect `effect` on the character; above 0 while it cools down.
  virtual double get_remaineffectcd(int effect) = 0;
  // The effect caster of myid `myid` on the character, or nullptr.
  virtual EffectCaster* get_effectcaster(double myid) = 0;
  // Whether the character carries a caster of kind `castertype` (CasterType) and id `id`.
  virtual bool has_caster(int castertype, double id) = 0;
  // Whether the character carries mark `markid`.
  virtual bool has_mark(double markid) = 0;

  // Action state.
  // The current action (ActionType).
  virtual int get_currentaction() = 0;
  // Sets the current action (ActionType).
  virtual void set_currentaction(int action) = 0;
  // The character's local tick.
  virtual double get_localtick() = 0;
  // Start tick of the current action.
  virtual double get_starttick() = 0;
  // Sets the start tick of the current action.
  virtual void set_starttick(double tick) = 0;
  // Total ticks of the current action.
  virtual double get_totaltick() = 0;
  // Sets the total ticks of the current action.
  virtual void set_totaltick(double ticks) = 0;
  // Action attribute slot `slot` (ActionAttType).
  virtual double get_actionatt(int slot) = 0;
  // Writes action attribute slot `slot` (ActionAttType).
  virtual void set_actionatt(int slot, double value) = 0;
  // Whether an accumulate skill is charging.
  virtual bool is_in_accu_state() = 0;
  // Whether the character is entering an effect action.
  virtual bool is_entereffectaction() = 0;
  // Next alternate accumulation maximum tick for skill `skillid`; below 0 for none.
  virtual double get_nextalternateaccumaxtick(double skillid) = 0;
  // Current alternate accumulation maximum tick for skill `skillid`; below 0 for none.
  virtual double get_currentalternateaccumaxtick(double skillid) = 0;
  // Sets the current alternate accumulation maximum tick for skill `skillid`.
  virtual void set_currentalternateaccumaxtick(double skillid, double tick) = 0;

  // Skills and talents.
  // The character's skills: the normal skill first, the ultra second.
  virtual std::span<const IdLevel> get_skill_list() = 0;
  // Level of skill `skillid`.
  virtual double get_skilllevel(double skillid) = 0;
  // Whether the character has skill `skillid`.
  virtual bool has_skill(double skillid) = 0;
  // The normal skill: id and level.
  virtual IdLevel get_normalskill() = 0;
  // The special skill of cast condition `condition`, or nullptr.
  virtual SpecialSkill* get_special_skill(int condition) = 0;
  // Stored position in the attack sequence.
  virtual double get_skillseqindex() = 0;
  // Stores the position in the attack sequence.
  virtual void set_skillseqindex(double index) = 0;
  // Stored position in the second attack sequence.
  virtual double get_skillseqindex2() = 0;
  // Stores the position in the second attack sequence.
  virtual void set_skillseqindex2(double index) = 0;
  // Whether the level of skill `skillid` has been backed up.
  virtual bool has_skillinfobackup(double skillid) = 0;
  // Backs up `level` as the level of skill `skillid`.
  virtual void backup_skillinfo(double skillid, double level) = 0;
  // The backed-up level of skill `skillid`.
  virtual double get_skillinfobackup(double skillid) = 0;
  // Sets the level of skill `skillid`.
  virtual void update_skilllevel(double skillid, double level) = 0;
  // The character's talents: id and level.
  virtual std::span<const IdLevel> get_talentlist() = 0;

  // Targets and lists.
  // The current target, or nullptr.
  virtual Character* get_currenttarget() = 0;
  // Sets the current target.
  virtual void set_currenttarget(Character* target) = 0;
  // Whether the current target is confirmed.
  virtual bool is_currenttargetconfirmed() = 0;
  // Confirms the current target or withdraws the confirmation.
  virtual void set_is_currenttargetconfirmed(bool confirmed) = 0;
  // The special skill target, or nullptr.
  virtual Character* get_specialskilltarget() = 0;
  // Sets the special skill target.
  virtual void set_specialskilltarget(Character* target) = 0;
  // The character's duel opponent, or nullptr.
  virtual Character* get_duel_target() = 0;
  // Whether the character is in a duel.
  virtual bool is_induel() = 0;
  // The target the character must focus on, or nullptr.
  virtual Character* get_target_for_focus() = 0;
  // Whether the character is taunted.
  virtual bool is_in_taunt() = 0;
  // Whether the character is charmed.
  virtual bool is_in_charm() = 0;
  // Whether the character is half-charmed.
  virtual bool is_in_half_charm() = 0;
  // The character's current friends.
  virtual CharacterList get_currentfriendlist() = 0;
  // The character's current rivals.
  virtual CharacterList get_currentrivallist() = 0;
  // The character's temporary friends.
  virtual CharacterList get_tmp_friends() = 0;
  // The character's temporary rivals.
  virtual CharacterList get_tmp_rivals() = 0;
  // The character's own summons.
  virtual CharacterList get_summons() = 0;
  // Facing along the X attribute: 1 or -1.
  virtual double get_direction() = 0;
  // Direction of the stationary position; all three stationary values 0 means none.
  virtual double get_stationary_direction() = 0;
  // X of the stationary position.
  virtual double get_stationary_x() = 0;
  // Y of the stationary position.
  virtual double get_stationary_y() = 0;
  // Records that the character belongs to a team list: its own list kind
  // (CharacterTeamListType) mirrors the battle's list kind (AIContextTeamListType)
  // of `side` and `cluster`.
  virtual void set_team_list_info(int charlisttype, int aiteamlisttype, int side, double cluster,
                                  bool flag) = 0;

  // Findability.
  // Whether `attacker` may attack the character; `is_ignore` skips the can-be-attacked state.
  virtual bool canbeattack(Character* attacker, bool is_ignore) = 0;
  // Whether `attacker` may find the character; `is_ignore` skips the can-be-attacked state.
  virtual bool is_findabletoattacker(Character* attacker, bool is_ignore) = 0;
  // Whether the skill caster `skillcaster` may find the character.
  virtual bool is_findabletoskillcaster(Character* skillcaster) = 0;

  // Target records kept by the host.
  // Clears the record of characters picked by traversal.
  virtual void reset_traversal_targetrecord() = 0;
  // Whether traversal has already picked `target`.
  virtual bool is_targetlockedbytraversal(Character* target) = 0;
  // Records that traversal picked `target` at tick `tick`.
  virtual void pick_traversal_target(Character* target, double tick) = 0;
  // Whether the first target of the running search type 26 skill was found.
  virtual bool is_target26foundfirst() = 0;
  // The first target found by the running search type 26 skill, or nullptr.
  virtual Character* get_target26firstfoundtarget() = 0;

  // Notifications.
  // The character starts casting skill `skillid`.
  virtual void on_startcastskill(double skillid) = 0;
  // Friend `dead` has died.
  virtual void on_frienddead(Character* dead) = 0;
  // The hit points changed by `delta`.
  virtual void on_hpdelta(double delta) = 0;
  // The character leaves its duel.
  virtual void exit_duel() = 0;
  // The character's own marks react to its death.
  virtual void marks_on_selfenterdead() = 0;
  // The character dodged a hurt.
  virtual void on_escape() = 0;
  // The character took a hurt: `id` is the hurt id, or the effect number
  // when `is_fromeffect`; `casterid` the exec id that caused it.
  virtual void on_hurt(bool is_fromeffect, double id, double hpdelta, double hurttype,
                       Character* source, double casterid) = 0;
  // The character took a critical hit.
  virtual void on_criticalhitskillrelease() = 0;
  // The character dealt a critical hit.
  virtual void on_castcriticalhurt() = 0;
  // The character was hit by hurt `hurtid` and lives.
  virtual void on_hurthit(double hurtid) = 0;
};

// A skill of a character that is cast on a condition.
class SpecialSkill {
 public:
  virtual ~SpecialSkill() = default;
  // Whether `character` may cast the skill now.
  virtual bool can_cast(Character* character) = 0;
  // The skill id.
  virtual double get_skillid() = 0;
  // The skill index (0 normal attack, 1 ultra, 2 to 4 further skills).
  virtual double get_skillidindex() = 0;
  // The skill level.
  virtual double get_skilllevel() = 0;
};

// One inner effect of an effect execution, running on a target.
class InnerEffect {
 public:
  virtual ~InnerEffect() = default;

  // Identity and origin.
  // Effect exec record id, effect number and position in the record from 0.
  virtual InnerExec get_innerexec() = 0;
  // Identifier unique among the battle's inner effects.
  virtual double get_uid() = 0;
  // The effect caster that holds the inner effect, or nullptr.
  virtual EffectCaster* get_parentcaster() = 0;
  // Id of the skill that cast the effect.
  virtual double get_skill_id() = 0;
  // Level of that skill.
  virtual double get_skill_level() = 0;
  // The projectile that carried the effect, or nullptr.
  virtual Projectile* get_projectile() = 0;
  // The character that cast the effect.
  virtual Character* get_origin() = 0;
  // The character that cast the effect, or nullptr when it is gone.
  virtual Character* get_originsafe() = 0;
  // The character the effect runs on.
  virtual Character* get_target() = 0;
  // The character the effect runs on, or nullptr when it is gone.
  virtual Character* get_targetsafe() = 0;

  // Entering.
  // Whether the effect was debuffed and must not take hold.
  virtual bool get_is_debuffed() = 0;
  // Cleans up inner effects of the same type on the target.
  virtual void check_clean_same_type_exec() = 0;
  // Switches the hit labels of this inner effect off or on.
  virtual void set_is_ignorehitlabel(bool ignore) = 0;

  // Running value.
  // The change value.
  virtual double get_changevalue() = 0;
  // Sets the change value.
  virtual void set_changevalue(double value) = 0;

  // Inner data, by Key (keys.h).
  // The inner data under `key`; nil when never set.
  virtual Value get_innerdata(Key key) = 0;
  // Stores inner data under `key`.
  virtual void set_innerdata(Key key, const Value& value) = 0;
  // Whether inner data is stored under `key`.
  virtual bool has_innerdata(Key key) = 0;

  // Validity.
  // Whether the inner effect is temporarily invalid.
  virtual bool is_temp_invalid() = 0;
  // Marks the inner effect temporarily invalid or not.
  virtual void set_temp_invalid(bool invalid) = 0;
  // Marks the inner effect valid or not.
  virtual void set_valid(bool valid) = 0;
  // Whether the inner effect has been erased.
  virtual bool is_erased() = 0;

  // Presentation.
  // Removes the interface effect.
  virtual void remove_ui_effect() = 0;
  // Removes the body effect.
  virtual void remove_body_effect() = 0;
  // Shows the interface effect again for `ticks`.
  virtual void cast_ui_effect(double ticks) = 0;
  // Shows the body effect again for `ticks`.
  virtual void cast_body_effect(double ticks) = 0;

  // Attribute effects.
  // Whether the inner effect changes an attribute.
  virtual bool is_attr_effect() = 0;
  // Applies `value` to attribute `attr` of `character`; answers the real change.
  virtual double apply_attr_on_target(Character* character, int attr, double value) = 0;
  // Takes back a change of `value` to attribute `attr` whose real change was `realchange`.
  virtual void deapply_attr_on_target(Character* character, int attr, double value,
                                      double realchange) = 0;
  // The real change made on the target.
  virtual double get_attr_realchangevalue() = 0;
  // Records the real change made on the target.
  virtual void set_attr_realchangevalue(double value) = 0;
  // The real change made on the origin.
  virtual double get_attr_realchangevalue_origin() = 0;
  // Records the real change made on the origin.
  virtual void set_attr_realchangevalue_origin(double value) = 0;
};

// One effect execution on a character, holding up to three inner effects.
class EffectCaster {
 public:
  virtual ~EffectCaster() = default;
  // Id of the effect exec record.
  virtual double get_effectid() = 0;
  // The caster's myid.
  virtual double get_myid() = 0;
  // Starts the inner effect at position `index` (from 0) on `target`.
  virtual void cast_innereffect_by_idx(double index, Character* target) = 0;
  // Result of the caster's state animation on `target`; above 0 when it played.
  virtual double get_stateanimation_result(Character* target) = 0;
};

// One summon execution of the host, owning a summon pool. The layer only
// passes it back to the host.
class SummonCaster {
 public:
  virtual ~SummonCaster() = default;
};

// One projectile in flight.
class Projectile {
 public:
  virtual ~Projectile() = default;
  // Id of the projectile record.
  virtual double get_projectileid() = 0;
  // Distance flown since the last hit.
  virtual double get_distancefromlasthit() = 0;
  // Id of the skill that threw it.
  virtual double get_skillid() = 0;
  // Level of that skill.
  virtual double get_skilllevel() = 0;
  // The character that threw it.
  virtual Character* get_origin() = 0;
  // Current x.
  virtual double get_currentx() = 0;
  // Current y.
  virtual double get_currenty() = 0;
};

// The host object that throws a projectile execution's projectiles.
class ProjectileCaster {
 public:
  virtual ~ProjectileCaster() = default;
  // Throws: turns the thrower first when `should_turn`, throws when `should_throw`.
  virtual Value impl_throw_projectile(bool should_turn, bool should_throw) = 0;
};

// Battle-wide notifications of the host, when it has them.
class BattleCallback {
 public:
  virtual ~BattleCallback() = default;
  // A character cast its ultra: its myid, its ID attribute, its team side and the result type.
  virtual void character_did_cast_ultra_skill(double myid, double id, int teamside,
                                              double resulttype) = 0;
};

}  // namespace battleai
