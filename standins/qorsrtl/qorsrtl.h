// qorsrtl: the runtime library's constant-value objects as qorgraph's folder
// uses them (a stand-in). The caller supplies each object's storage,
// uninitialised, and an `init` makes the storage an object of its class or
// re-initialises it. Objects are never copied or destroyed.
//
// Right after the vtable sit the three fields a caller reads and writes
// itself, in this order: the decimal count, the integer-digit count and the
// type word.
#ifndef QORSRTL_H
#define QORSRTL_H

#include <cstdint>

#if defined(_WIN32)
#if defined(QORSRTL_BUILD)
#define QORSRTL_API __declspec(dllexport)
#else
#define QORSRTL_API __declspec(dllimport)
#endif
#else
#define QORSRTL_API __attribute__((visibility("default")))
#endif

// Type words. The low five bits give the kind.
constexpr uint16_t CON_TYPE_UNDEFINED = 0;  // an empty result object
constexpr uint16_t CON_TYPE_STRING = 69;    // ConStringConstObject
constexpr uint16_t CON_TYPE_LOGIC = 4104;   // ConLogicObject
constexpr uint16_t CON_TYPE_INTEGER = 4129; // ConNumericIntObject
constexpr uint16_t CON_TYPE_FLOAT = 4130;   // ConNumericFloatObject
constexpr uint16_t CON_KIND_MASK = 0x1F;
constexpr uint16_t CON_KIND_INTEGER = CON_TYPE_INTEGER & CON_KIND_MASK; // 1
constexpr uint16_t CON_KIND_FLOAT = CON_TYPE_FLOAT & CON_KIND_MASK;     // 2
// The object holds a value that release() must give up before the storage
// is initialised again.
constexpr uint16_t CON_TYPE_HELD = 0x2000;

// The smallest double above every signed 32-bit value (2^31): a float
// object's getLong answers 0 from here up, and below its negation.
constexpr double CON_INT32_LIMIT = 2147483648.0;

// The integer-digit count of an object that has none.
constexpr long CON_NO_DIGITS = -1;

class QORSRTL_API ConObject {
  public:
    ConObject(const ConObject&) = delete;
    ConObject& operator=(const ConObject&) = delete;

    // Gives up a held value (bit CON_TYPE_HELD).
    virtual void release();
    // Asked of the left object: writes the sum or difference with `right`,
    // with its type word and decimal count, into `result`.
    virtual void add(ConObject* result, ConObject* right);
    virtual void subtract(ConObject* result, ConObject* right);
    // Relations and logical operations: 1 for true, 0 for false.
    virtual int equalityA(ConObject* right);
    virtual int equalityB(ConObject* right);
    virtual int equalityC(ConObject* right);
    virtual int less(ConObject* right);
    virtual int lessEqual(ConObject* right);
    virtual int greater(ConObject* right);
    virtual int greaterEqual(ConObject* right);
    virtual int logicalA(ConObject* right);
    virtual int logicalB(ConObject* right);
    virtual int logicalNot();
    virtual int dollar(ConObject* right);
    virtual long getLong();
    virtual double getDouble();

    int16_t decimals; // decimal places
    int8_t digits;    // integer-digit count, negative when none is set
    uint16_t type;    // a CON_TYPE_* word, possibly with CON_TYPE_HELD

  protected:
    ConObject();
};

class QORSRTL_API ConUndefinedObject : public ConObject {
  public:
    void init();

  private:
    ConUndefinedObject();
};

class QORSRTL_API ConLogicObject : public ConObject {
  public:
    void init(unsigned long value);
    int equalityA(ConObject* right) override;
    int equalityB(ConObject* right) override;
    int equalityC(ConObject* right) override;
    int logicalA(ConObject* right) override;
    int logicalB(ConObject* right) override;
    int logicalNot() override;
    long getLong() override;

  private:
    explicit ConLogicObject(unsigned long value);
    bool truth_;
};

class QORSRTL_API ConStringConstObject : public ConObject {
  public:
    // `text` is not copied: it must outlive the object.
    void init(const char* text, unsigned long length);
    int dollar(ConObject* right) override;

  private:
    ConStringConstObject(const char* text, unsigned long length);
    const char* text_;
    unsigned long length_;
};

class QORSRTL_API ConNumericObject : public ConObject {
  public:
    void add(ConObject* result, ConObject* right) override;
    void subtract(ConObject* result, ConObject* right) override;
    int equalityA(ConObject* right) override;
    int equalityB(ConObject* right) override;
    int equalityC(ConObject* right) override;
    int less(ConObject* right) override;
    int lessEqual(ConObject* right) override;
    int greater(ConObject* right) override;
    int greaterEqual(ConObject* right) override;
    // The integer-digit count as it was given (CON_NO_DIGITS when none);
    // the 8-bit field shows it saturated.
    long getIntDigits();

  protected:
    ConNumericObject(long digits, long decimals);

  private:
    long intDigits_;
};

class QORSRTL_API ConNumericIntObject : public ConNumericObject {
  public:
    void init(long value, long digits);
    long getLong() override;
    double getDouble() override;

  private:
    ConNumericIntObject(long value, long digits);
    int32_t value_;
};

class QORSRTL_API ConNumericFloatObject : public ConNumericObject {
  public:
    void init(double value, long digits, long decimals);
    long getLong() override;
    double getDouble() override;

  private:
    ConNumericFloatObject(double value, long digits, long decimals);
    double value_;
};

// The storage of `object` as an object of class T, for T::init: the one place
// where a caller names an object by a class its storage is not yet.
template <typename T>
T* ConAs(ConObject* object) {
    return reinterpret_cast<T*>(object);
}

#endif // QORSRTL_H
