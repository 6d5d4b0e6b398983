#pragma once
// A type's name as the code spells it ("SoundController"), for objects named after their type.
#include <string>
#include <typeinfo>

namespace shell {

std::string TypeName(const std::type_info& type);

}  // namespace shell
