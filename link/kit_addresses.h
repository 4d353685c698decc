#pragma once
// The Modbus server addresses of the kit's instruments on its RS-485 line.

#include <cstdint>

namespace pelzot::kit_addresses {

inline constexpr std::uint8_t reservoirFlow = 10;
inline constexpr std::uint8_t dilutionFlow = 11;
inline constexpr std::uint8_t temperature = 20;

} // namespace pelzot::kit_addresses
