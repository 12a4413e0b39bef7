// The runtime library's constant-value objects (a stand-in). Its meanings fix
// what the front end's operator codes stand for: equalityA equal, equalityB
// not equal, equalityC exactly equal, logicalA and, logicalB or, dollar "left
// text contained in the right text". Every truth value answered is 1 or 0.
//
// Each init constructs the object in the caller's storage; nothing is ever
// destroyed, so the classes hold no resources.
#include "qorsrtl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string_view>

namespace {

// The kind of `object`: the low five bits of its type word.
uint16_t ConKind(const ConObject* object) {
    return object->type & CON_KIND_MASK;
}

bool ConIsNumeric(const ConObject* object) {
    return ConKind(object) == CON_KIND_INTEGER || ConKind(object) == CON_KIND_FLOAT;
}

int Truth(bool value) {
    return value ? 1 : 0;
}

// The sum or difference of two numeric objects into `result`: an integer
// object when both are integers and the exact result fits 32 bits, else a
// float object whose double is computed in the caller's floating-point
// state, so that an overflow raises the overflow flag of the unit.
void NumericAddInto(ConObject* result, ConObject* left, ConObject* right, bool negate) {
    if (!ConIsNumeric(right)) {
        ConAs<ConUndefinedObject>(result)->init();
        return;
    }
    if (ConKind(left) == CON_KIND_INTEGER && ConKind(right) == CON_KIND_INTEGER) {
        const int64_t a = left->getLong();
        const int64_t b = right->getLong();
        const int64_t exact = negate ? a - b : a + b;
        if (exact >= INT32_MIN && exact <= INT32_MAX) {
            ConAs<ConNumericIntObject>(result)->init(static_cast<long>(exact), CON_NO_DIGITS);
            return;
        }
    }
    // As the home runtime computes it: on the x87 at 64-bit precision, then
    // rounded to a double (long double is the x87's format on every x86
    // target; SSE's single rounding differs near the middle of two doubles).
    // Volatile, so that the operation happens here, inside the caller's
    // guard, and its double is rounded before it is kept.
    volatile long double a = left->getDouble();
    volatile long double b = right->getDouble();
    volatile double value = static_cast<double>(negate ? a - b : a + b);
    const long decimals = std::max(left->decimals, right->decimals);
    ConAs<ConNumericFloatObject>(result)->init(value, CON_NO_DIGITS, decimals);
}

// Counts in the range their fields can show; any negative digit count is none.
int8_t DigitField(long digits) {
    return static_cast<int8_t>(std::clamp<long>(digits, CON_NO_DIGITS, INT8_MAX));
}

int16_t DecimalField(long decimals) {
    return static_cast<int16_t>(std::clamp<long>(decimals, INT16_MIN, INT16_MAX));
}

} // namespace

// ---- ConObject: answers of an object without a value ----------------------

ConObject::ConObject() : decimals(0), digits(static_cast<int8_t>(CON_NO_DIGITS)), type(0) {}

void ConObject::release() {
    type &= static_cast<uint16_t>(~CON_TYPE_HELD);
}

void ConObject::add(ConObject* result, ConObject*) {
    ConAs<ConUndefinedObject>(result)->init();
}

void ConObject::subtract(ConObject* result, ConObject*) {
    ConAs<ConUndefinedObject>(result)->init();
}

int ConObject::equalityA(ConObject*) {
    return 0;
}
int ConObject::equalityB(ConObject*) {
    return 0;
}
int ConObject::equalityC(ConObject*) {
    return 0;
}
int ConObject::less(ConObject*) {
    return 0;
}
int ConObject::lessEqual(ConObject*) {
    return 0;
}
int ConObject::greater(ConObject*) {
    return 0;
}
int ConObject::greaterEqual(ConObject*) {
    return 0;
}
int ConObject::logicalA(ConObject*) {
    return 0;
}
int ConObject::logicalB(ConObject*) {
    return 0;
}
int ConObject::logicalNot() {
    return 0;
}
int ConObject::dollar(ConObject*) {
    return 0;
}
long ConObject::getLong() {
    return 0;
}
double ConObject::getDouble() {
    return 0.0;
}

// ---- ConUndefinedObject ----------------------------------------------------

ConUndefinedObject::ConUndefinedObject() {
    type = CON_TYPE_UNDEFINED;
}

void ConUndefinedObject::init() {
    new (this) ConUndefinedObject();
}

// ---- ConLogicObject: any nonzero value is true ----------------------------

ConLogicObject::ConLogicObject(unsigned long value) : truth_(value != 0) {
    type = CON_TYPE_LOGIC;
}

void ConLogicObject::init(unsigned long value) {
    new (this) ConLogicObject(value);
}

int ConLogicObject::equalityA(ConObject* right) {
    return Truth(truth_ == (right->getLong() != 0));
}
int ConLogicObject::equalityB(ConObject* right) {
    return Truth(truth_ != (right->getLong() != 0));
}
int ConLogicObject::equalityC(ConObject* right) {
    return equalityA(right);
}
int ConLogicObject::logicalA(ConObject* right) {
    return Truth(truth_ && right->getLong() != 0);
}
int ConLogicObject::logicalB(ConObject* right) {
    return Truth(truth_ || right->getLong() != 0);
}
int ConLogicObject::logicalNot() {
    return Truth(!truth_);
}
long ConLogicObject::getLong() {
    return Truth(truth_);
}

// ---- ConStringConstObject --------------------------------------------------

ConStringConstObject::ConStringConstObject(const char* text, unsigned long length)
    : text_(text), length_(length) {
    type = CON_TYPE_STRING;
}

void ConStringConstObject::init(const char* text, unsigned long length) {
    new (this) ConStringConstObject(text, length);
}

// True when this text occurs in the right text; an empty text occurs nowhere.
int ConStringConstObject::dollar(ConObject* right) {
    if ((right->type & ~CON_TYPE_HELD) != CON_TYPE_STRING || length_ == 0)
        return 0;
    const auto* other = static_cast<ConStringConstObject*>(right);
    const std::string_view needle(text_, length_);
    const std::string_view haystack(other->text_, other->length_);
    return Truth(haystack.find(needle) != std::string_view::npos);
}

// ---- ConNumericObject: relations compare the values as doubles ------------
// (exact for 32-bit integers). The comparisons are the quiet ones: a NaN
// raises no flag, which matters where invalid-operation traps are unmasked.

ConNumericObject::ConNumericObject(long digitCount, long decimalCount)
    : intDigits_(digitCount < 0 ? CON_NO_DIGITS : digitCount) {
    digits = DigitField(digitCount);
    decimals = DecimalField(decimalCount);
}

void ConNumericObject::add(ConObject* result, ConObject* right) {
    NumericAddInto(result, this, right, false);
}
void ConNumericObject::subtract(ConObject* result, ConObject* right) {
    NumericAddInto(result, this, right, true);
}
int ConNumericObject::equalityA(ConObject* right) {
    return Truth(ConIsNumeric(right) && getDouble() == right->getDouble());
}
int ConNumericObject::equalityB(ConObject* right) {
    return Truth(ConIsNumeric(right) && getDouble() != right->getDouble());
}
int ConNumericObject::equalityC(ConObject* right) {
    return equalityA(right);
}
int ConNumericObject::less(ConObject* right) {
    return Truth(ConIsNumeric(right) && std::isless(getDouble(), right->getDouble()));
}
int ConNumericObject::lessEqual(ConObject* right) {
    return Truth(ConIsNumeric(right) && std::islessequal(getDouble(), right->getDouble()));
}
int ConNumericObject::greater(ConObject* right) {
    return Truth(ConIsNumeric(right) && std::isgreater(getDouble(), right->getDouble()));
}
int ConNumericObject::greaterEqual(ConObject* right) {
    return Truth(ConIsNumeric(right) && std::isgreaterequal(getDouble(), right->getDouble()));
}
long ConNumericObject::getIntDigits() {
    return intDigits_;
}

// ---- ConNumericIntObject: a signed 32-bit value, no decimals --------------

ConNumericIntObject::ConNumericIntObject(long value, long digitCount)
    : ConNumericObject(digitCount, 0), value_(static_cast<int32_t>(value)) {
    type = CON_TYPE_INTEGER;
}

void ConNumericIntObject::init(long value, long digitCount) {
    new (this) ConNumericIntObject(value, digitCount);
}
long ConNumericIntObject::getLong() {
    return value_;
}
double ConNumericIntObject::getDouble() {
    return value_;
}

// ---- ConNumericFloatObject -------------------------------------------------

ConNumericFloatObject::ConNumericFloatObject(double value, long digitCount, long decimalCount)
    : ConNumericObject(digitCount, decimalCount), value_(value) {
    type = CON_TYPE_FLOAT;
}

void ConNumericFloatObject::init(double value, long digitCount, long decimalCount) {
    new (this) ConNumericFloatObject(value, digitCount, decimalCount);
}

// The value truncated toward zero; 0 when it does not fit 32 bits.
long ConNumericFloatObject::getLong() {
    if (std::isgreaterequal(value_, -CON_INT32_LIMIT) && std::isless(value_, CON_INT32_LIMIT))
        return static_cast<long>(value_);
    return 0;
}
double ConNumericFloatObject::getDouble() {
    return value_;
}
