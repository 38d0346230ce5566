// Combat power of a character from its attributes and skill levels, by the
// combat power conversion list of the configuration.
#pragma once

namespace battleai {

class Character;
class Layer;

// A whole number: the conversion list's attributes times their factors (in
// percent), plus the summed levels of skill list positions 2 to 5 times the
// last entry's factor, floored.
double calccharactercombatpower(Layer& layer, Character& character);

}  // namespace battleai
