// Tasks where the child picks the right things from a moving belt: a conveyor belt of products
// runs across the bottom of the view; a panel shows empty places, each with the outline of one
// product; the child drags products from the belt onto the places. A product dropped on the place
// that shows it stays there for good; any other drop is refused with the wrong-answer sound and a
// shake, and the product goes back to the left end of the belt. When every place is filled the
// panel says the task is complete.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "characters/drag_targets.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class Collider2D;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace platform

namespace characters {

// A product: its name, its picture and the outline its place shows.
struct RecipeItem {
  std::string name;
  std::string itemSprite;
  std::string placeSprite;
};

struct RecipeItemList {
  std::vector<RecipeItem> items;
  int Count() const { return static_cast<int>(items.size()); }
  // The product at i; null outside the list.
  const RecipeItem* Item(int i) const;
  // Reads {"products": [{"name", "item", "place"}, ...]} from an assets path; entries without a
  // name or pictures are skipped with a log line, and an unreadable file gives an empty list.
  static RecipeItemList Load(const std::string& path);
};

class ProductLine;

// One place on the panel: the product it wants and what happens when that product is dropped.
class ItemDropTarget : public platform::Component {
 public:
  platform::Ref<platform::SpriteRenderer> image;
  std::function<void()> DropAction;
  int item = -1;  // index into the panel's list
  bool filled = false;
  void Initialize(int itemIndex, const RecipeItem& recipe);
};

class ItemDropPanel : public platform::Component {
 public:
  std::shared_ptr<const RecipeItemList> recipes;
  std::vector<platform::Ref<ItemDropTarget>> targets;
  int ingredientsLeft = 0;
  std::function<void()> CompleteAction;

  // Gives place i the product seq[i]; places beyond the sequence, or given an index outside the
  // list, are switched off and not counted.
  void SetRecipes(const std::vector<int>& seq);
  // The panel's body (the places' parent), which a mission grows in.
  platform::Transform* GetRootPanel() const;
  void ReduceIngredientCount();
  bool Complete() const { return ingredientsLeft <= 0; }
};

// A product on the belt, dragged by a finger through the scene's drag system.
class ProductItem : public platform::Component, public IDragTarget {
 public:
  static constexpr int LineOrder = 210;
  static constexpr int DropOrder = 900;
  static constexpr int DragOrder = 1000;
  static constexpr uint32_t DropLayer = 1024;

  platform::Ref<platform::Collider2D> col;
  platform::Ref<platform::SpriteRenderer> sr;
  platform::Ref<ProductLine> line;
  int item = -1;  // index into the belt's list
  bool IsInteractive = true;
  bool placed = false;

  void Initialize(ProductLine* belt, int itemIndex);
  void OnClickStarted(platform::Vector2 position) override;
  void OnDrag(platform::Vector2 position) override;
  void OnDrop(platform::Vector2 position, IDropTarget* dropTarget) override;
  bool InFinger() const { return inFinger_; }
  // Out of the finger and back to the left end of the belt, without a word.
  void ReturnToBelt();

 private:
  bool inFinger_ = false;
};

// The belt: products move right at moveSpeed; those right of enabler can be taken; one that
// passes limit goes to the left end again, so the belt loops.
class ProductLine : public platform::Component {
 public:
  std::shared_ptr<const RecipeItemList> recipes;
  float itemDistance = 2.6f;
  float moveSpeed = 1.5f;
  std::string productPrefab;  // a template with a ProductItem
  platform::Ref<platform::GameObject> limit;
  platform::Ref<platform::GameObject> enabler;
  std::list<platform::Ref<ProductItem>> items;  // head: the rightmost
  bool isMoving = false;
  // Whether the child may take products (the task is open).
  bool interactive = false;
  // Called when the child takes a product from the belt (the mission hides its hint hand).
  std::function<void(ProductItem&)> OnTaken;

  void SpawnItems();
  void Run() { isMoving = true; }
  void Stop() { isMoving = false; }
  void MoveItems(float dt);
  void AddToEnd(ProductItem* item);
  void RemoveFromLine(ProductItem* item);
  void SendItemToEnd(ProductItem* item);
  // The products still on the belt, rightmost first (tests, the automatic player).
  std::vector<ProductItem*> OnBelt() const;

 private:
  void PlaceLeftOfLast(ProductItem& item);

 public:
  void Start() override;
  void FixedUpdate() override;
  // Switched off (its tile goes): a product in the finger goes back to the belt.
  void OnDisable() override;
};

}  // namespace characters
