// One visitor made of several lambdas, for std::visit.
#pragma once

namespace lumivane {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace lumivane
