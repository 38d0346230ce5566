// Exec id classes. An exec id's number range gives its class: hurt, move,
// projectile or effect. Each class has a lower range and one ten times
// higher, bounds included; ids are compared as numbers, without flooring.
#pragma once

namespace battleai {

constexpr bool exec_in_class(double eid, double low) {
  return (eid >= low && eid <= low + 9999) || (eid >= low * 10 && eid <= low * 10 + 99999);
}

constexpr bool is_hurtexec(double eid) {
  return exec_in_class(eid, 20000);
}
constexpr bool is_moveexec(double eid) {
  return exec_in_class(eid, 30000);
}
constexpr bool is_projectileexec(double eid) {
  return exec_in_class(eid, 40000);
}
constexpr bool is_effectexec(double eid) {
  return exec_in_class(eid, 50000);
}

// Whether an execution's timing follows the caster's attack speed: every
// exec but an effect exec.
constexpr bool is_castersyncattackspeed(double eid) {
  return !is_effectexec(eid);
}

}  // namespace battleai
