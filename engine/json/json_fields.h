#pragma once
// Declares which fields of a plain record take part in JSON, as a visitor over (name, field) pairs.

#include <string_view>
#include <utility>

// Applies macro to each argument; the nested expansions allow a few hundred arguments.
#define TARN_JSON_PARENS ()
#define TARN_JSON_EXPAND(...) TARN_JSON_EXPAND4(TARN_JSON_EXPAND4(TARN_JSON_EXPAND4(TARN_JSON_EXPAND4(__VA_ARGS__))))
#define TARN_JSON_EXPAND4(...) TARN_JSON_EXPAND3(TARN_JSON_EXPAND3(TARN_JSON_EXPAND3(TARN_JSON_EXPAND3(__VA_ARGS__))))
#define TARN_JSON_EXPAND3(...) TARN_JSON_EXPAND2(TARN_JSON_EXPAND2(TARN_JSON_EXPAND2(TARN_JSON_EXPAND2(__VA_ARGS__))))
#define TARN_JSON_EXPAND2(...) TARN_JSON_EXPAND1(TARN_JSON_EXPAND1(TARN_JSON_EXPAND1(TARN_JSON_EXPAND1(__VA_ARGS__))))
#define TARN_JSON_EXPAND1(...) __VA_ARGS__
#define TARN_JSON_FOR_EACH(macro, ...) __VA_OPT__(TARN_JSON_EXPAND(TARN_JSON_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define TARN_JSON_FOR_EACH_HELPER(macro, a1, ...) \
  macro(a1) __VA_OPT__(TARN_JSON_FOR_EACH_AGAIN TARN_JSON_PARENS(macro, __VA_ARGS__))
#define TARN_JSON_FOR_EACH_AGAIN() TARN_JSON_FOR_EACH_HELPER

#define TARN_JSON_VISIT_MEMBER(field) tarn_visitor(#field, field);
#define TARN_JSON_VISIT_EXTERNAL(field) tarn_visitor(#field, tarn_record.field);

// Inside a struct: TARN_JSON_FIELDS(a, b, c) makes a, b and c its JSON fields, in that order.
#define TARN_JSON_FIELDS(...)                                              \
  template <class TarnVisitor>                                             \
  void VisitJsonFields(TarnVisitor&& tarn_visitor) {                       \
    TARN_JSON_FOR_EACH(TARN_JSON_VISIT_MEMBER, __VA_ARGS__)                \
    (void)tarn_visitor;                                                    \
  }                                                                        \
  template <class TarnVisitor>                                             \
  void VisitJsonFields(TarnVisitor&& tarn_visitor) const {                 \
    TARN_JSON_FOR_EACH(TARN_JSON_VISIT_MEMBER, __VA_ARGS__)                \
    (void)tarn_visitor;                                                    \
  }

// For a type that cannot be edited; write it in the namespace of Type so lookup finds it.
#define TARN_JSON_FIELDS_EXTERNAL(Type, ...)                                           \
  template <class TarnVisitor>                                                         \
  inline void VisitJsonFields(Type& tarn_record, TarnVisitor&& tarn_visitor) {         \
    TARN_JSON_FOR_EACH(TARN_JSON_VISIT_EXTERNAL, __VA_ARGS__)                          \
    (void)tarn_record;                                                                 \
    (void)tarn_visitor;                                                                \
  }                                                                                    \
  template <class TarnVisitor>                                                         \
  inline void VisitJsonFields(const Type& tarn_record, TarnVisitor&& tarn_visitor) {   \
    TARN_JSON_FOR_EACH(TARN_JSON_VISIT_EXTERNAL, __VA_ARGS__)                          \
    (void)tarn_record;                                                                 \
    (void)tarn_visitor;                                                                \
  }

namespace engine::json_detail {

// Stands in for a real visitor when asking whether a type declares fields.
struct FieldProbe {
  template <class F>
  void operator()(std::string_view, F&&) const {}
};

template <class T>
concept HasMemberFields = requires(T& record, const T& constRecord) {
  record.VisitJsonFields(FieldProbe{});
  constRecord.VisitJsonFields(FieldProbe{});
};

template <class T>
concept HasExternalFields = requires(T& record, const T& constRecord) {
  VisitJsonFields(record, FieldProbe{});
  VisitJsonFields(constRecord, FieldProbe{});
};

template <class T>
concept JsonRecord = HasMemberFields<T> || HasExternalFields<T>;

template <class T, class V>
void VisitFields(T& record, V&& visitor) {
  if constexpr (HasMemberFields<std::remove_const_t<T>>) {
    record.VisitJsonFields(std::forward<V>(visitor));
  } else {
    VisitJsonFields(record, std::forward<V>(visitor));
  }
}

}  // namespace engine::json_detail
