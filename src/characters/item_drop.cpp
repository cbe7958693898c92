/*
 * Runs a picking game between a looping belt of products and a panel of places. ProductLine fills
 * itself from its recipe list at Start and shifts its products on fixed steps; a pressed
 * ProductItem leaves the belt's list, follows the finger, and on release either locks onto a
 * matching place or rejoins the belt at the left. A correct drop runs the place's DropAction,
 * which SetRecipes ties to the panel's count, and reaching zero fires CompleteAction. Places and
 * products are matched by index alone, so panel and belt need lists in the same order, and the
 * belt needs its list and template before Start.
 */
#include "characters/item_drop.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "shell/audio_controller.h"
#include "shell/extensions.h"
#include "shell/utilities.h"

using namespace platform;

namespace characters {

namespace {
void Play(shell::SoundType sound) {
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(sound);
}
std::shared_ptr<Sprite> Picture(const std::string& file) {
  return Sprite::Load(Assets::FullPath(file), 100.0f, {0.5f, 0.5f});
}
}  // namespace

// --- RecipeItemList ---------------------------------------------------------------------------------

const RecipeItem* RecipeItemList::Item(int i) const {
  return i >= 0 && i < Count() ? &items[static_cast<size_t>(i)] : nullptr;
}

RecipeItemList RecipeItemList::Load(const std::string& path) {
  RecipeItemList list;
  AssetHandle h = Assets::LoadNow(AssetRef::Text(path));
  const std::string* text = h.Result<std::string>();
  // With exceptions off, broken JSON becomes a discarded value, which is not an object, so a
  // missing file and a malformed one both end in the error branch below.
  nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  h.Release();
  if (!j.is_object() || !j["products"].is_array()) {
    Log::Error("products: no usable list in '", path, "'; the belt stays empty");
    return list;
  }
  for (const auto& p : j["products"]) {
    // The object test has to come first, because value() throws on anything else; a missing key
    // yields null, which fails is_string.
    if (!p.is_object() || !p.value("name", nlohmann::json()).is_string() ||
        !p.value("item", nlohmann::json()).is_string() || !p.value("place", nlohmann::json()).is_string()) {
      Log::Error("products: an entry of '", path, "' lacks a name or a picture; it is left out");
      continue;
    }
    list.items.push_back({p["name"], p["item"], p["place"]});
  }
  return list;
}

// --- ItemDropTarget / ItemDropPanel -----------------------------------------------------------------

void ItemDropTarget::Initialize(int itemIndex, const RecipeItem& recipe) {
  item = itemIndex;
  filled = false;
  if (!image) image = GetComponentInChildren<SpriteRenderer>(true);
  if (SpriteRenderer* s = image.Get()) s->sprite = Picture(recipe.placeSprite);
}

void ItemDropPanel::SetRecipes(const std::vector<int>& seq) {
  ingredientsLeft = 0;
  // The places keep this callback, so it holds a Ref and looks the panel up at each drop instead
  // of capturing a raw pointer that could outlive it.
  Ref<ItemDropPanel> self = this;
  for (size_t i = 0; i < targets.size(); ++i) {
    ItemDropTarget* t = targets[i].Get();
    if (!t) continue;
    // With 4 places, 5 recipes and the sequence {2, 0, 9}, places 0 and 1 are switched on, 9 is
    // outside the list, place 3 has no entry, and ingredientsLeft ends at 2.
    const RecipeItem* recipe = recipes && i < seq.size() ? recipes->Item(seq[i]) : nullptr;
    if (!recipe) {
      t->gameObject().SetActive(false);
      continue;
    }
    t->gameObject().SetActive(true);
    t->Initialize(seq[i], *recipe);
    t->DropAction = [self] {
      if (ItemDropPanel* p = self.Get()) p->ReduceIngredientCount();
    };
    ++ingredientsLeft;
  }
}

Transform* ItemDropPanel::GetRootPanel() const {
  for (auto& t : targets) {
    if (ItemDropTarget* target = t.Get()) return target->transform().parent();
  }
  return nullptr;
}

void ItemDropPanel::ReduceIngredientCount() {
  Play(shell::SoundType::ObjectCorrect);
  --ingredientsLeft;
  // CompleteAction is called only from here: a panel with no usable places reports Complete() at
  // once but does not fire the action by itself.
  if (ingredientsLeft <= 0 && CompleteAction) CompleteAction();
}

// --- ProductItem ------------------------------------------------------------------------------------

void ProductItem::Initialize(ProductLine* belt, int itemIndex) {
  line = belt;
  item = itemIndex;
  if (!sr) sr = GetComponentInChildren<SpriteRenderer>(true);
  if (!col) col = GetComponent<Collider2D>();
  const RecipeItem* recipe = belt && belt->recipes ? belt->recipes->Item(itemIndex) : nullptr;
  if (SpriteRenderer* s = sr.Get()) {
    s->sortingOrder = LineOrder;
    if (recipe) s->sprite = Picture(recipe->itemSprite);
  }
  gameObject().name = recipe ? "Product_" + recipe->name : "Product";
}

void ProductItem::OnClickStarted(Vector2) {
  ProductLine* belt = line.Get();
  // A refused press leaves inFinger_ false, and OnDrag and OnDrop test that flag, so the rest of
  // the gesture does nothing.
  if (!IsInteractive || placed || inFinger_ || !belt || !belt->interactive) return;
  inFinger_ = true;
  Play(shell::SoundType::ObjectTake);
  // Off the list, the product is no longer shifted by MoveItems, but it stays a child of the belt,
  // which OnDisable relies on to find it.
  belt->RemoveFromLine(this);
  if (SpriteRenderer* s = sr.Get()) s->sortingOrder = DragOrder;
  Tween::Scale(transform(), 1.15f, 0.15f);
  const RecipeItem* recipe = belt->recipes ? belt->recipes->Item(item) : nullptr;
  Report::Event("product_taken", {{"product", recipe ? recipe->name : std::string()}});
  if (belt->OnTaken) belt->OnTaken(*this);
}

void ProductItem::OnDrag(Vector2 p) {
  if (!inFinger_) return;
  transform().SetPosition({p.x, p.y, 0.0f});
}

void ProductItem::OnDrop(Vector2 p, IDropTarget*) {
  if (!inFinger_) return;
  inFinger_ = false;
  ProductLine* belt = line.Get();
  const RecipeItem* recipe = belt && belt->recipes ? belt->recipes->Item(item) : nullptr;
  const std::string name = recipe ? recipe->name : std::string();
  // The target passed in is ignored: ItemDropTarget does not implement IDropTarget, so the place
  // is looked up here. A ray without direction tests just the point p, and the mask 1024 is 1 <<
  // 10, the drop target layer.
  RaycastHit2D hit = Physics2D::Raycast(p, {0.0f, 0.0f}, 100.0f, DropLayer);
  ItemDropTarget* target = hit.collider ? hit.collider->GetComponent<ItemDropTarget>() : nullptr;
  // The growth started by the press may still be running after a quick tap; it has to end before
  // the scale is reset, or it would overwrite it.
  Tween::Kill(&transform());
  transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  // Two places may want the same product, so the index alone is not enough: a filled place refuses
  // a second copy.
  if (target && !target->filled && target->item == item) {
    // It stays in its place for good: no longer on the belt, no longer to be taken.
    target->filled = true;
    placed = true;
    IsInteractive = false;
    if (Collider2D* c = col.Get()) c->SetEnabled(false);
    // Under the panel the product is no longer among the belt's children, so it stays when the
    // belt goes.
    transform().SetParent(target->transform().parent(), true);
    transform().SetPosition(target->transform().position());
    if (SpriteRenderer* s = sr.Get()) s->sortingOrder = DropOrder;
    Tween::PunchScale(transform(), {0.2f, 0.2f, 0.0f}, 0.3f);
    Report::Event("product_placed", {{"product", name}});
    // This runs last because the final place's action can complete the task, and by then the
    // product is fully settled.
    if (target->DropAction) target->DropAction();
    return;
  }
  // Anywhere else: the wrong-answer sound, a shake, and back to the left end of the belt.
  Play(shell::SoundType::ObjectIncorrect);
  if (shell::ScreenShakeManager* s = shell::ScreenShakeManager::Instance()) s->ScreenShake();
  Report::Event("product_refused", {{"product", name}});
  ReturnToBelt();
}

void ProductItem::ReturnToBelt() {
  inFinger_ = false;
  Tween::Kill(&transform());
  transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  if (SpriteRenderer* s = sr.Get()) s->sortingOrder = LineOrder;
  if (ProductLine* belt = line.Get()) belt->AddToEnd(this);
}

// --- ProductLine ------------------------------------------------------------------------------------

void ProductLine::Start() {
  SpawnItems();
  // Start sets the belt going whatever was set before, so a belt that should stand still has to be
  // stopped after it.
  isMoving = true;
}

void ProductLine::SpawnItems() {
  int n = recipes ? recipes->Count() : 0;
  if (n <= 0 || productPrefab.empty()) return;
  for (int index : shell::Extensions::GenerateIndexSequence(n - 1, n)) {
    GameObject* go = world().Instantiate(productPrefab, &transform());
    ProductItem* product = go ? go->GetComponent<ProductItem>() : nullptr;
    if (!product) {
      Log::Error("ProductLine: the template '", productPrefab, "' gives no ProductItem; the belt stays short");
      if (go) world().Destroy(go);
      return;
    }
    // Initialize comes first: it fills in an unset collider reference, which AddToEnd needs to
    // switch the collider off.
    product->Initialize(this, index);
    AddToEnd(product);
  }
}

void ProductLine::PlaceLeftOfLast(ProductItem& item) {
  // The starting x is a ceiling: the new spot is at least itemDistance left of limit, even when
  // the last product is further right. With limit at 5 and a distance of 2.6, an empty belt fills
  // at 2.4, -0.2, -2.8 and so on.
  float x = limit ? limit->transform().position().x : transform().position().x;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    ProductItem* last = it->Get();
    // When the head loops round it is still in the list, so it must not be measured against
    // itself; a lone product therefore restarts from limit.
    if (!last || last == &item) continue;
    x = std::min(x, last->transform().position().x);
    break;
  }
  item.transform().SetParent(&transform(), true);
  item.transform().SetPosition({x - itemDistance, transform().position().y, 0.0f});
  // The product cannot be picked until MoveItems finds it right of enabler and switches the
  // collider on again.
  if (Collider2D* c = item.col.Get()) c->SetEnabled(false);
}

void ProductLine::AddToEnd(ProductItem* item) {
  if (!item) return;
  RemoveFromLine(item);
  PlaceLeftOfLast(*item);
  items.emplace_back(item);
}

void ProductLine::RemoveFromLine(ProductItem* item) {
  // References to destroyed products are swept out in the same pass.
  items.remove_if([item](const Ref<ProductItem>& r) { return r.Get() == item || !r; });
}

void ProductLine::SendItemToEnd(ProductItem* item) {
  RemoveFromLine(item);
  AddToEnd(item);
}

std::vector<ProductItem*> ProductLine::OnBelt() const {
  std::vector<ProductItem*> out;
  for (auto& r : items) {
    if (ProductItem* p = r.Get()) out.push_back(p);
  }
  return out;
}

void ProductLine::MoveItems(float dt) {
  // Without an enabler the threshold lies so far left that products can be taken anywhere on the
  // belt.
  float enablerX = enabler ? enabler->transform().position().x : -1e9f;
  for (auto& r : items) {
    ProductItem* p = r.Get();
    if (!p) continue;
    Vector3 at = p->transform().position();
    at.x += moveSpeed * dt;
    p->transform().SetPosition(at);
    if (Collider2D* c = p->col.Get()) c->SetEnabled(at.x > enablerX);
  }
  if (!items.empty() && limit) {
    // Testing the head is enough because the list runs from right to left; at most one product
    // loops round per step.
    ProductItem* head = items.front().Get();
    if (!head) {
      items.pop_front();
    } else if (head->transform().position().x > limit->transform().position().x) {
      // The belt loops: the head goes to the left end (its list node moves, nothing is made).
      PlaceLeftOfLast(*head);
      items.splice(items.end(), items, items.begin());
    }
  }
}

void ProductLine::FixedUpdate() {
  if (isMoving) MoveItems(world().time().fixedDeltaTime);
}

void ProductLine::OnDisable() {
  // A product in the finger when the belt goes is not left hanging: it is back on the belt.
  for (Transform* child : transform().children()) {
    // A held product is missing from items, so the children are searched instead.
    if (auto* p = child->gameObject().GetComponent<ProductItem>(); p && p->InFinger()) p->ReturnToBelt();
  }
}

}  // namespace characters
