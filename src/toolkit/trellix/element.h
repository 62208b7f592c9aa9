#pragma once

#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "toolkit/trellix/geometry.h"
#include "toolkit/trellix/position.h"
#include "toolkit/trellix/size.h"

namespace velqor::trellix {

class BaseElement;

class Measurable {
 public:
  virtual ~Measurable() = default;

  // The size wanted inside the context's parent.
  virtual Dimensions Measure(const Context& context) = 0;
};

class Validator {
 public:
  virtual ~Validator() = default;

  // Reports the layout texts that were not understood, a line each. They lay out all the same, as their defaults.
  virtual Status Validate() const = 0;
};

// Something that takes part in layout. Elements have an identity: a parent shares its children with whoever made them.
class Element : public Measurable, public Validator {
 public:
  Element() = default;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  // Computes the element's rectangle and keeps it for GetResult.
  virtual Result Calculate(const Context& context) = 0;
  virtual Result GetResult() const = 0;
  virtual const Axes<Size>& GetSize() const = 0;
  virtual const Axes<Position>& GetPosition() const = 0;
  virtual const Axes<Anchor>& GetAnchor() const = 0;

  // The rest is optional. An element that cannot measure itself is calculated instead, and one that cannot store a
  // rectangle is not stretched.
  Dimensions Measure(const Context& context) override;
  Status Validate() const override { return {}; }
  virtual void SetResult(const Result&) {}

  // The element that holds this one's sizes, positions and anchors, when they can be changed.
  virtual BaseElement* GetBase() { return nullptr; }
};

// An element with a size, a position and an anchor for each axis, all "auto" at first.
class BaseElement : public Element {
 public:
  BaseElement& WithSize(std::string_view width, std::string_view height) { return WithWidth(width).WithHeight(height); }
  BaseElement& WithPosition(std::string_view x, std::string_view y) { return WithXPos(x).WithYPos(y); }
  BaseElement& WithAnchor(std::string_view x, std::string_view y) { return WithXAnchor(x).WithYAnchor(y); }
  BaseElement& WithWidth(std::string_view width) { return set(size_.X, NewSize(width)); }
  BaseElement& WithHeight(std::string_view height) { return set(size_.Y, NewSize(height)); }
  BaseElement& WithXPos(std::string_view x) { return set(position_.X, NewPosition(x)); }
  BaseElement& WithYPos(std::string_view y) { return set(position_.Y, NewPosition(y)); }
  BaseElement& WithXAnchor(std::string_view x) { return set(anchor_.X, NewAnchor(x)); }
  BaseElement& WithYAnchor(std::string_view y) { return set(anchor_.Y, NewAnchor(y)); }

  Result Calculate(const Context& context) override { return Place(context, Measure(context)); }
  Dimensions Measure(const Context& context) override { return MeasureAround(context, {}); }
  Status Validate() const override;

  Result GetResult() const override { return result_; }
  void SetResult(const Result& result) override { result_ = result; }
  const Axes<Size>& GetSize() const override { return size_; }
  const Axes<Position>& GetPosition() const override { return position_; }
  const Axes<Anchor>& GetAnchor() const override { return anchor_; }
  BaseElement* GetBase() override { return this; }

  // The two halves of Calculate, for elements with content: an auto size takes the content's.
  Dimensions MeasureAround(const Context& context, Dimensions content) const;
  Result Place(const Context& context, Dimensions size);

 private:
  template <class T>
  BaseElement& set(T& field, T value) {
    field = std::move(value);
    return *this;
  }

  Axes<Size> size_{NewSize("auto"), NewSize("auto")};
  Axes<Position> position_{NewPosition("auto"), NewPosition("auto")};
  Axes<Anchor> anchor_{NewAnchor("auto"), NewAnchor("auto")};
  Result result_;
};

// Gives the element `Self`, derived from `Base`, builders that return a `Self`, so that its own can follow them.
template <class Self, class Base>
class Placeable : public Base {
 public:
  using Base::Base;

  Self& WithSize(std::string_view width, std::string_view height) {
    return with(&BaseElement::WithSize, width, height);
  }
  Self& WithPosition(std::string_view x, std::string_view y) { return with(&BaseElement::WithPosition, x, y); }
  Self& WithAnchor(std::string_view x, std::string_view y) { return with(&BaseElement::WithAnchor, x, y); }

 protected:
  // The body of a builder that only stores its argument.
  template <class Field, class Value>
  Self& store(Field& field, Value&& value) {
    field = std::forward<Value>(value);
    return static_cast<Self&>(*this);
  }

 private:
  Self& with(auto builder, std::string_view x, std::string_view y) {
    if (BaseElement* base = this->GetBase()) (base->*builder)(x, y);
    return static_cast<Self&>(*this);
  }
};

// Layout treats all kinds alike; they mean something to the code that draws.
enum class ShapeType { Rectangle, Circle, RoundedRectangle };

class ShapeElement : public Placeable<ShapeElement, BaseElement> {
 public:
  explicit ShapeElement(ShapeType type) : type_(type) {}

  ShapeType GetShapeType() const { return type_; }

 private:
  ShapeType type_;
};

// Gathers what Validate finds in the parts of an element.
class Findings {
 public:
  void Add(std::string_view part, const Status& status);
  Status Joined() const;

 private:
  std::vector<Error> errors_;
};

}  // namespace velqor::trellix
