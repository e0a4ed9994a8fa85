#include "assets/gen/dialogart_maths.h"

namespace tarnex::gen {

double sinTurn(std::uint32_t phase) {
  // Fold the turn onto the first quarter: sin is odd about a half turn and even about a
  // quarter turn.
  const bool negative = (phase & 0x80000000u) != 0;
  std::uint32_t q = phase & 0x7FFFFFFFu;     // within the first half turn
  if (q > 0x40000000u) q = 0x80000000u - q;  // within the first quarter
  constexpr double kPi = 3.14159265358979323846;
  const double x = static_cast<double>(q) * (kPi / 2147483648.0);  // 0 .. pi/2
  // Taylor series to x^15: the remainder at pi/2 is below 1e-12.
  const double x2 = x * x;
  double term = x;
  double sum = x;
  for (int n = 1; n <= 7; ++n) {
    term *= -x2 / static_cast<double>((2 * n) * (2 * n + 1));
    sum += term;
  }
  return negative ? -sum : sum;
}

double expSmall(double x) {
  // Taylor series to x^20: for |x| <= 1 the remainder is below 1e-19.
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 20; ++n) {
    term *= x / static_cast<double>(n);
    sum += term;
  }
  return sum;
}

}  // namespace tarnex::gen
