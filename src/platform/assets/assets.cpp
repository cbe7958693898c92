/*
 * Loads assets by reference, shares each loaded one between its handles, and makes template
 * instances. A handle is a slot number and a generation; its slot points either to a shared,
 * counted Entry or to one instance. Load queues a Job, a worker reads and decodes the file, and
 * PumpOnce takes the result, completes the entry and runs the handles' callbacks. Workers touch
 * only the queue, the results and the stop flag, under queueMutex_; entries, slots and callbacks
 * have no lock and belong to the thread that loads and pumps. Callbacks therefore need Pump,
 * WaitAll or a waiting LoadNow to run.
 */
#include "platform/assets/assets.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/assets/image_data.h"
#include "platform/assets/json_asset.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/asset_folder.h"
#include "platform/core/file.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

// Lets the loader build handles and read their slot_ and generation_ fields.
struct AssetLoaderAccess {
  static AssetHandle Make(uint32_t slot, uint32_t generation) { return {slot, generation}; }
  static uint32_t Slot(const AssetHandle& h) { return h.slot_; }
  static uint32_t Generation(const AssetHandle& h) { return h.generation_; }
};

namespace {

// Two decoders may run at the same moment, so a kind's decode function must not use unguarded
// shared state.
constexpr int kWorkers = 2;

using DecodeFn = std::function<DecodedAsset(std::vector<uint8_t>&, const std::string&)>;

// One loaded or loading asset, shared by every handle asked for the same kind and path. refs
// counts those handles, a template's holds on its dependencies included; at zero the entry is
// dropped.
struct Entry {
  AssetRef ref;
  std::string key;
  AssetStatus status = AssetStatus::Loading;
  int refs = 0;
  DecodedAsset value;
  std::vector<AssetHandle> waiters;  // handles to notify when it completes
  std::vector<AssetHandle> deps;     // a template's declared assets
};

// What one handle stands for. The generation goes up each time the slot is reset: a handle made
// with slot 5, generation 1 stops matching once the slot is at generation 2, even when slot 5 is
// in use again.
struct Slot {
  uint32_t generation = 1;
  bool live = false;
  std::shared_ptr<Entry> entry;  // asset loads
  // Instance loads.
  bool isInstance = false;
  AssetHandle templateHandle;
  Ref<GameObject> instance;
  Ref<GameObject> parent;  // the object whose transform the instance goes under
  AssetStatus instanceStatus = AssetStatus::None;
  std::string instanceError;
  std::vector<std::function<void(const AssetHandle&)>> callbacks;
};

// Everything a worker needs, held by value, so that it never looks at an Entry.
struct Job {
  uint64_t id;
  std::string path;
  std::string fullPath;
  DecodeFn decode;
};

// The id leads back to the entry through jobs_; ids count up in the order of the requests.
struct JobResult {
  uint64_t id;
  DecodedAsset decoded;
};

const std::string kNoError;
const AssetRef kNoRef;

// Turns every read failure, and any std::exception from the decoder, into a failed result with a
// text. It runs on a worker, or on the caller's thread when Load decodes in place.
DecodedAsset ReadAndDecode(const std::string& path, const std::string& fullPath, const DecodeFn& decode) {
  std::vector<uint8_t> bytes;
  std::string why;
  bool missing = false;
  if (!File::Read(fullPath, bytes, &why, File::kDefaultMaxBytes, &missing)) {
    DecodedAsset d = DecodedAsset::Fail(why);
    d.missing = missing;
    return d;
  }
  try {
    DecodedAsset d = decode(bytes, path);
    // A failure with no text would leave the log and Error() with nothing to show.
    if (!d.ok() && d.error.empty()) d.error = "the decoder gave nothing";
    return d;
  } catch (const std::exception& e) {
    return DecodedAsset::Fail(e.what());
  }
}

bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    // The casts matter: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) !=
        std::tolower(static_cast<unsigned char>(suffix[i])))
      return false;
  }
  return true;
}

class Loader {
 public:
  Loader() {
    // Bytes and text have no endings, so KindFor never picks them; a caller has to ask for those
    // kinds by name.
    AddBuiltIn(AssetKind::Bytes, {"bytes",
                                  {},
                                  [](std::vector<uint8_t>& b, const std::string&) {
                                    return DecodedAsset::Of(std::make_shared<std::vector<uint8_t>>(std::move(b)));
                                  },
                                  nullptr});
    AddBuiltIn(AssetKind::Text, {"text",
                                 {},
                                 [](std::vector<uint8_t>& b, const std::string&) {
                                   return DecodedAsset::Of(std::make_shared<std::string>(b.begin(), b.end()));
                                 },
                                 nullptr});
    AddBuiltIn(AssetKind::Json, {"json",
                                 {".json"},
                                 [](std::vector<uint8_t>& b, const std::string&) {
                                   std::string error;
                                   auto v = JsonAsset::Parse(reinterpret_cast<const char*>(b.data()), b.size(), &error);
                                   if (!v) return DecodedAsset::Fail(error);
                                   std::string where;
                                   // Checked before v is moved into the result. A number out of
                                   // range is recorded as a problem and the load still succeeds,
                                   // so the game can run while the asset check reports the file.
                                   bool huge = JsonAsset::NumberOutOfRange(v->Value(), &where);
                                   DecodedAsset d = DecodedAsset::Of(std::move(v));
                                   if (huge) d.problems.push_back("a number out of range (beyond ±1e6) at " + where);
                                   return d;
                                 },
                                 nullptr});
    AddBuiltIn(AssetKind::Image, {"image",
                                  {".svg", ".png"},
                                  [](std::vector<uint8_t>& b, const std::string& p) {
                                    std::string error;
                                    auto v = DecodeImage(b.data(), b.size(), p, &error);
                                    return v ? DecodedAsset::Of(std::move(v)) : DecodedAsset::Fail(error);
                                  },
                                  nullptr});
    AddBuiltIn(AssetKind::AudioClip, {"audio",
                                      {".wav", ".ogg"},
                                      [](std::vector<uint8_t>& b, const std::string& p) {
                                        std::string error;
                                        AudioClipPtr v = AudioClip::Decode(b.data(), b.size(), p, &error);
                                        return v ? DecodedAsset::Of(std::move(v)) : DecodedAsset::Fail(error);
                                      },
                                      nullptr});
    // There is no decoder because Load sends this kind to StartTemplate before it looks for one.
    AddBuiltIn(AssetKind::Template, {"template", {}, nullptr, nullptr});
    slots_.emplace_back();  // slot 0 is "no handle"
  }
  ~Loader() { StopWorkers(); }

  // --- kinds -------------------------------------------------------------------------------------
  void AddBuiltIn(AssetKind kind, AssetKindInfo info) { kinds_[static_cast<uint16_t>(kind)] = std::move(info); }
  // Registered kinds are numbered from 32 upwards in the order of the calls, so a kind's number
  // depends on that order.
  AssetKind Register(AssetKindInfo info) {
    std::lock_guard lock(kindMutex_);
    auto kind = static_cast<AssetKind>(nextKind_++);
    kinds_[static_cast<uint16_t>(kind)] = std::move(info);
    return kind;
  }
  // The pointer outlives the lock because map nodes do not move when other kinds are added and no
  // kind is removed.
  const AssetKindInfo* Find(AssetKind kind) {
    std::lock_guard lock(kindMutex_);
    auto it = kinds_.find(static_cast<uint16_t>(kind));
    return it == kinds_.end() ? nullptr : &it->second;
  }
  // The longest matching ending wins: with ".json" and a registered ".map.json", "town.map.json"
  // gets the registered kind. With no match it returns false and leaves *out as it was.
  bool KindFor(const std::string& path, AssetKind* out) {
    std::lock_guard lock(kindMutex_);
    size_t best = 0;
    for (auto& [id, info] : kinds_) {
      for (auto& ext : info.extensions) {
        // Registered kinds win over built-in ones of the same length (".json" vs a kind's ".json").
        bool better =
            ext.size() > best || (ext.size() == best && id >= static_cast<uint16_t>(AssetKind::FirstRegistered));
        if (better && EndsWithNoCase(path, ext)) {
          best = ext.size();
          *out = static_cast<AssetKind>(id);
        }
      }
    }
    return best > 0;
  }

  // --- handles -----------------------------------------------------------------------------------
  Slot* Get(const AssetHandle& h) {
    // Slot 0, a number past the end, a free slot and an old generation all give null, which is how
    // the public handle methods notice a released handle.
    uint32_t i = AssetLoaderAccess::Slot(h);
    if (i == 0 || i >= slots_.size()) return nullptr;
    Slot& s = slots_[i];
    return s.live && s.generation == AssetLoaderAccess::Generation(h) ? &s : nullptr;
  }
  // Reuses the slot freed last before it grows the vector. Growing moves the slots, so a Slot
  // pointer taken before this call must be fetched again.
  AssetHandle NewSlot() {
    uint32_t i;
    if (!freeSlots_.empty()) {
      i = freeSlots_.back();
      freeSlots_.pop_back();
    } else {
      i = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[i];
    s.live = true;
    return AssetLoaderAccess::Make(i, s.generation);
  }
  AssetHandle NewHandle(const std::shared_ptr<Entry>& e) {
    AssetHandle h = NewSlot();
    Get(h)->entry = e;
    ++e->refs;
    // Only a loading entry needs to remember the handle; for a finished one AddCallback queues the
    // callback itself.
    if (e->status == AssetStatus::Loading) e->waiters.push_back(h);
    return h;
  }
  static bool Done(AssetStatus s) { return s == AssetStatus::Succeeded || s == AssetStatus::Failed; }
  AssetStatus StatusOf(const Slot& s) const {
    if (s.isInstance) return s.instanceStatus;
    return s.entry ? s.entry->status : AssetStatus::None;
  }

  // Releasing a handle twice does nothing the second time, since Get no longer finds it. With two
  // handles on one entry, the first release takes refs from 2 to 1 and the second drops the entry.
  void Release(const AssetHandle& h) {
    Slot* s = Get(h);
    if (!s) return;
    std::shared_ptr<Entry> e = std::move(s->entry);
    AssetHandle templateHandle = s->templateHandle;
    // What is still needed has been taken out of the slot by now. The reset comes before the
    // nested releases, so this handle already tests invalid while they run.
    ResetSlot(*s);
    freeSlots_.push_back(AssetLoaderAccess::Slot(h));
    if (templateHandle.IsValid()) Release(templateHandle);
    if (e && --e->refs == 0) Drop(e);
  }
  // Back to unused, with a new generation so that old handles on it test invalid.
  static void ResetSlot(Slot& s) {
    uint32_t generation = s.generation + 1;
    s = Slot{};
    s.generation = generation;
  }
  // Forgets an entry that has no handles left, so the next request for it loads again. A job still
  // under way for it is thrown away in PumpOnce. Callers holding a shared result keep the value
  // alive by themselves.
  void Drop(const std::shared_ptr<Entry>& e) {
    auto it = entries_.find(e->key);
    if (it != entries_.end() && it->second == e) entries_.erase(it);
    std::vector<AssetHandle> deps = std::move(e->deps);
    // Each dependency may reach zero here and be dropped in turn.
    for (AssetHandle& d : deps) Release(d);
    e->value = {};
  }

  // The callback never runs inside this call, even when the asset is already done; it waits in
  // due_ for a pump. A released handle or an empty function is ignored.
  void AddCallback(const AssetHandle& h, std::function<void(const AssetHandle&)> fn) {
    Slot* s = Get(h);
    if (!s || !fn) return;
    s->callbacks.push_back(std::move(fn));
    if (Done(StatusOf(*s))) due_.push_back(h);
  }

  // --- loading -----------------------------------------------------------------------------------
  static std::string Key(const AssetRef& ref) { return std::to_string(static_cast<int>(ref.kind)) + ":" + ref.path; }

  // Gives a new handle in every case; failures show in its status. A failed entry is shared like a
  // good one, so the file is tried again only after all its handles are released.
  AssetHandle Load(const AssetRef& ref, bool now) {
    std::string key = Key(ref);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
      AssetHandle h = NewHandle(it->second);
      if (now) WaitFor(it->second);
      return h;
    }
    auto e = std::make_shared<Entry>();
    e->ref = ref;
    e->key = key;
    entries_[key] = e;
    // The handle is taken before any work starts: Complete tells only the handles already waiting,
    // and FinishTemplates discards entries without one.
    AssetHandle h = NewHandle(e);
    if (ref.kind == AssetKind::Template) {
      StartTemplate(e, now);
      return h;
    }
    const AssetKindInfo* kind = Find(ref.kind);
    if (!kind || !kind->decode) {
      Complete(e, DecodedAsset::Fail("unknown asset kind " + std::to_string(static_cast<int>(ref.kind))));
      return h;
    }
    if (ref.path.empty()) {
      Complete(e, DecodedAsset::Fail("empty asset path"));
      return h;
    }
    if (!now) StartWorkers();
    if (now || workers_.empty()) {  // no threads to be had: load here rather than never
      // The caller's thread does the reading and decoding here, so the entry is complete when the
      // handle is returned.
      Complete(e, ReadAndDecode(ref.path, FullPath(ref.path), kind->decode));
      return h;
    }
    uint64_t id = nextJob_++;
    jobs_[id] = e;
    {
      std::lock_guard lock(queueMutex_);
      // The full path is worked out now, so workers never read the asset root and a later SetRoot
      // does not affect queued jobs.
      queue_.push_back({id, ref.path, FullPath(ref.path), kind->decode});
    }
    queueCv_.notify_one();
    return h;
  }

  void StartTemplate(const std::shared_ptr<Entry>& e, bool now) {
    if (!Registry::HasTemplate(e->ref.path)) {
      Complete(e, DecodedAsset::Fail("no template of that name"));
      return;
    }
    auto declared = templateAssets_.find(e->ref.path);
    if (declared != templateAssets_.end()) {
      std::vector<AssetRef> refs = declared->second;  // a dependency's load may add templates
      for (const AssetRef& r : refs) {
        if (r.kind == AssetKind::Template) continue;  // templates do not nest
        e->deps.push_back(Load(r, now));
      }
    }
    // A template with no declared assets goes through the same list, so an asynchronous one
    // finishes in a pump and not in this call.
    pendingTemplates_.push_back(e);
    if (now) FinishTemplates();
  }

  // Completes each template whose dependencies are all done, whether they succeeded or failed. A
  // template with no handles left is removed without completing.
  void FinishTemplates() {
    for (size_t i = 0; i < pendingTemplates_.size();) {
      std::shared_ptr<Entry> e = pendingTemplates_[i];
      bool ready = e->refs > 0 &&
                   std::all_of(e->deps.begin(), e->deps.end(), [this](const AssetHandle& d) { return d.IsDone(); });
      if (e->refs > 0 && !ready) {
        ++i;
        continue;
      }
      // The index stays put after the erase, because the next template has moved into this place.
      pendingTemplates_.erase(pendingTemplates_.begin() + static_cast<long>(i));
      if (e->refs > 0) {
        // A broken dependency has its own error line; the template's instances still work.
        Complete(e, DecodedAsset::Of(std::make_shared<TemplateAsset>(TemplateAsset{e->ref.path})));
      }
    }
  }

  // The one place where an entry leaves Loading. The kind's finaliser runs here, on the loading
  // and pumping thread, and may still turn a decoded asset into a failure.
  void Complete(const std::shared_ptr<Entry>& e, DecodedAsset d) {
    if (d.ok()) {
      const AssetKindInfo* kind = Find(e->ref.kind);
      if (kind && kind->finalise) {
        try {
          d = kind->finalise(std::move(d), e->ref.path);
        } catch (const std::exception& ex) {
          d = DecodedAsset::Fail(ex.what());
        }
        if (!d.ok() && d.error.empty()) d.error = "the finaliser gave nothing";
      }
    }
    if (d.ok()) {
      e->status = AssetStatus::Succeeded;
    } else {
      e->status = AssetStatus::Failed;
      if (e->ref.kind == AssetKind::Template) {
        Log::Error("assets: cannot load template '", e->ref.path, "': ", d.error);
      } else if (d.missing) {
        Log::Error("assets: missing file ", FullPath(e->ref.path));
      } else {
        Log::Error("assets: cannot load ", FullPath(e->ref.path), ": ", d.error);
      }
    }
    e->value = std::move(d);
    for (const AssetHandle& h : e->waiters) {
      // Handles released during the load are skipped. The rest are only queued, so no callback
      // runs in the middle of completing an entry.
      if (Get(h)) due_.push_back(h);
    }
    e->waiters.clear();
    e->waiters.shrink_to_fit();
  }

  // Pumping while it waits means that other loads can complete, and their callbacks run, inside
  // LoadNow. There is no time limit.
  void WaitFor(const std::shared_ptr<Entry>& e) {
    while (e->status == AssetStatus::Loading) {
      if (!PumpOnce()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  // --- instances ---------------------------------------------------------------------------------
  AssetHandle InstantiateAsync(std::string_view name, Transform* parent) {
    // The instance keeps its own handle on the template, which Release gives back together with
    // the instance's slot.
    AssetHandle th = Load(AssetRef::Template(std::string(name)), false);
    AssetHandle h = NewSlot();
    Slot* s = Get(h);
    s->isInstance = true;
    s->templateHandle = th;
    // Kept as a Ref to the object and looked up again when the template is ready; if that gives
    // null by then, the instance is made without a parent.
    s->parent = parent ? &parent->gameObject() : nullptr;
    s->instanceStatus = AssetStatus::Loading;
    pendingInstances_.push_back(h);
    return h;
  }

  // Makes the instance of a loaded template for the instance handle h.
  void MakeInstance(const AssetHandle& h) {
    Slot* s = Get(h);
    const AssetHandle th = s->templateHandle;
    // Null when the template failed to load; its error then becomes the instance's error.
    const TemplateAsset* t = th.Result<TemplateAsset>();
    World* world = World::Current();
    if (!t || !world) {
      s->instanceStatus = AssetStatus::Failed;
      s->instanceError = !t ? th.Error() : "no world to instantiate in";
      if (t) Log::Error("assets: cannot instantiate '", t->name, "': no current world");
      return;
    }
    GameObject* parentObject = s->parent.Get();
    Transform* parent = parentObject ? &parentObject->transform() : nullptr;
    GameObject* go = world->Instantiate(t->name, parent);
    s = Get(h);  // instantiating may have loaded more (and moved the slots)
    if (!go) {
      s->instanceStatus = AssetStatus::Failed;
      s->instanceError = "the template made nothing";
      return;
    }
    // Carries the instance's handle on the object itself. ReleaseInstance also looks for this
    // component to tell whether an object was made here.
    go->AddComponent<InstanceReleaser>()->handle = h;
    s = Get(h);
    s->instance = go;
    s->instanceStatus = AssetStatus::Succeeded;
  }

  // Makes the instance at once, and returns null when the handle is not a loaded template or
  // nothing could be made.
  GameObject* InstantiateFrom(const AssetHandle& templateHandle, Transform* parent) {
    Slot* ts = Get(templateHandle);
    if (!ts || ts->isInstance || !templateHandle.Result<TemplateAsset>()) {
      Log::Error("assets: Instantiate needs a loaded template handle");
      return nullptr;
    }
    std::shared_ptr<Entry> e = ts->entry;
    // A second hold on the template, so the entry stays loaded for the instance even if the caller
    // releases its own handle.
    AssetHandle th = NewHandle(e);
    AssetHandle h = NewSlot();  // may move the slots: take pointers after it
    Slot* s = Get(h);
    s->isInstance = true;
    s->templateHandle = th;
    s->parent = parent ? &parent->gameObject() : nullptr;
    MakeInstance(h);
    GameObject* go = Get(h)->instance.Get();
    // Frees the slot and, through it, the hold on the template taken above.
    if (!go) Release(h);
    return go;
  }

  // --- the main thread's pump --------------------------------------------------------------------
  // One round; true when it did something.
  bool PumpOnce() {
    bool any = false;
    {
      std::lock_guard lock(queueMutex_);
      // Swapping keeps the lock short: workers can add results while this round completes the ones
      // it took.
      results_.swap(resultsScratch_);
    }
    if (frameLocked_) {
      // In the order they were asked for, not the order the workers happened to finish them.
      std::sort(resultsScratch_.begin(), resultsScratch_.end(),
                [](const JobResult& a, const JobResult& b) { return a.id < b.id; });
    }
    for (JobResult& r : resultsScratch_) {
      any = true;
      auto it = jobs_.find(r.id);
      if (it == jobs_.end()) continue;
      std::shared_ptr<Entry> e = std::move(it->second);
      jobs_.erase(it);
      if (e->refs == 0) continue;  // every handle was released while it loaded
      Complete(e, std::move(r.decoded));
    }
    resultsScratch_.clear();
    if (!pendingTemplates_.empty()) FinishTemplates();
    for (size_t i = 0; i < pendingInstances_.size();) {
      AssetHandle h = pendingInstances_[i];
      Slot* s = Get(h);
      // A failed template counts as done as well, so its instances go on to MakeInstance and get
      // the error there.
      if (s && !s->templateHandle.IsDone()) {
        ++i;
        continue;
      }
      pendingInstances_.erase(pendingInstances_.begin() + static_cast<long>(i));
      if (!s) continue;
      any = true;
      MakeInstance(h);
      due_.push_back(h);
    }
    if (!due_.empty()) {
      any = true;
      // Callbacks may queue more handles; those go into the emptied due_ and wait for the next
      // round, so the list being walked does not change.
      dueScratch_.swap(due_);
      for (const AssetHandle& h : dueScratch_) {
        Slot* s = Get(h);
        if (!s || !Done(StatusOf(*s)) || s->callbacks.empty()) continue;
        // Each callback runs once. Taking them out first lets a callback register another one, or
        // load assets and so move the slots, without disturbing this loop.
        auto callbacks = std::move(s->callbacks);
        s->callbacks.clear();
        for (auto& fn : callbacks) {
          if (!Get(h)) break;  // an earlier callback released it
          fn(h);
        }
      }
      dueScratch_.clear();
    }
    return any;
  }

  void Pump() {
    // waiting_ stops endless recursion: WaitAll calls Pump again, and that inner call goes on to
    // the plain rounds below.
    if (frameLocked_ && !waiting_) {
      // Every load under way finishes in this pump, however long the workers take, so when a
      // load completes depends on the frame it was asked in and not on the machine's speed.
      waiting_ = true;
      if (!WaitAll(60.0)) Log::Error("assets: loads still under way after 60 s");
      waiting_ = false;
      return;
    }
    // Callbacks may start loads that complete at once (unknown kinds, loaded assets): run those too.
    for (int round = 0; round < 8 && PumpOnce(); ++round) {}
  }

  bool frameLocked_ = false;
  bool waiting_ = false;

  // Queued callbacks count as work, so WaitAll does not report success before they have had their
  // turn.
  bool Busy() const {
    return !jobs_.empty() || !pendingTemplates_.empty() || !pendingInstances_.empty() || !due_.empty();
  }

  // Whether every job under way has its result waiting.
  bool AllJobsReported() {
    std::lock_guard lock(queueMutex_);
    size_t found = 0;
    // Results for jobs no longer in jobs_ add nothing. With three jobs under way and two of them
    // reported, 2 >= 3 is false and the wait goes on.
    for (const JobResult& r : results_) found += jobs_.count(r.id);
    return found >= jobs_.size();
  }

  // Pumps at least once, even with a timeout of zero. Loads started by callbacks are waited for
  // too; on false, unfinished loads stay under way and can complete in later pumps.
  bool WaitAll(double timeout) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    while (true) {
      if (frameLocked_) {
        // Completing loads only once all of them are in keeps their callbacks in one order
        // however the workers' timing falls (see PumpOnce).
        while (!AllJobsReported() && std::chrono::steady_clock::now() < end) {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      }
      Pump();
      if (!Busy()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  // --- workers -----------------------------------------------------------------------------------
  void StartWorkers() {
    // Threads start with the first asynchronous load that needs one. If none could be made, the
    // list stays empty and the next such load tries again.
    if (!workers_.empty()) return;
    // SDL_image sets its decoders up lazily, which is not safe on two threads at once.
    IMG_Init(IMG_INIT_PNG);
    // Shutdown leaves this true, and a worker that saw it so would return at once; it has to be
    // cleared before the threads are made.
    stopping_ = false;
    // SDL threads, so that SDL frees what it keeps per thread (its error text) when they end.
    for (int i = 0; i < kWorkers; ++i) {
      SDL_Thread* t = SDL_CreateThread(
          [](void* self) {
            static_cast<Loader*>(self)->WorkerLoop();
            return 0;
          },
          "asset worker", this);
      if (t) workers_.push_back(t);
    }
    if (workers_.empty()) Log::Error("assets: cannot start the loader's threads: ", SDL_GetError());
  }
  // Drops the jobs not yet begun, but waits for a file being decoded, so this can take as long as
  // that decode.
  void StopWorkers() {
    {
      std::lock_guard lock(queueMutex_);
      stopping_ = true;
      queue_.clear();
    }
    queueCv_.notify_all();
    for (SDL_Thread* t : workers_) SDL_WaitThread(t, nullptr);
    workers_.clear();
    // Cleared after the threads have ended, since a worker still adds the result of its last job.
    results_.clear();
  }
  void WorkerLoop() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(queueMutex_);
        queueCv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Tested before the queue is used: when stopping, the queue has been emptied and has no
        // front to take.
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      // The lock is not held while reading and decoding, so the other worker and the pump can go
      // on.
      DecodedAsset d = ReadAndDecode(job.path, job.fullPath, job.decode);
      std::lock_guard lock(queueMutex_);
      results_.push_back({job.id, std::move(d)});
    }
  }

  // Forgets every asset and handle, with no callbacks run. Kinds and the templates' declared
  // assets stay registered, and later loads start the workers again.
  void Shutdown() {
    StopWorkers();
    jobs_.clear();
    pendingTemplates_.clear();
    pendingInstances_.clear();
    due_.clear();
    auto entries = std::move(entries_);
    entries_.clear();
    // Raises every generation, so handles still held by game code test invalid and do not reach
    // whatever uses the slot next.
    for (auto& s : slots_) ResetSlot(s);
    freeSlots_.clear();
    // Pushed from the highest down because NewSlot takes from the back: with four slots the list
    // is 3, 2, 1 and slot 1 is handed out first. Slot 0 stays out.
    for (uint32_t i = static_cast<uint32_t>(slots_.size()) - 1; i > 0; --i) freeSlots_.push_back(i);
    for (auto& [k, e] : entries) {
      e->deps.clear();
      e->value = {};
    }
  }

  std::string FullPath(const std::string& path) const { return AssetFolder::FullPath(path); }

  // std::less<> lets TemplateAssets look up a string_view without building a string.
  std::map<std::string, std::vector<AssetRef>, std::less<>> templateAssets_;
  std::unordered_map<std::string, std::shared_ptr<Entry>> entries_;
  std::vector<Slot> slots_;

 private:
  std::mutex kindMutex_;
  std::map<uint16_t, AssetKindInfo> kinds_;
  uint16_t nextKind_ = static_cast<uint16_t>(AssetKind::FirstRegistered);

  std::vector<uint32_t> freeSlots_;
  std::unordered_map<uint64_t, std::shared_ptr<Entry>> jobs_;
  uint64_t nextJob_ = 1;
  std::vector<std::shared_ptr<Entry>> pendingTemplates_;
  std::vector<AssetHandle> pendingInstances_;
  std::vector<AssetHandle> due_, dueScratch_;

  std::mutex queueMutex_;
  std::condition_variable queueCv_;
  std::deque<Job> queue_;
  std::vector<JobResult> results_, resultsScratch_;
  std::vector<SDL_Thread*> workers_;
  bool stopping_ = false;
};

// Built on first use, so kinds and template assets can be registered during static initialisation.
// Its destructor stops the workers at exit.
Loader& L() {
  static Loader loader;
  return loader;
}

void EnsureSubsystem() {
  // Adding a subsystem while the world walks its subsystems would pull the list from under it;
  // inside a frame the application's module has added it already.
  World* w = World::Current();
  if (w && !w->InFrame() && !w->FindSubsystem<AssetsSubsystem>()) w->GetSubsystem<AssetsSubsystem>();
}

}  // namespace

// --- AssetHandle -----------------------------------------------------------------------------------

bool AssetHandle::IsValid() const { return L().Get(*this) != nullptr; }

// False for a released handle too, so a loop that waits for this must also test IsValid.
bool AssetHandle::IsDone() const {
  const Slot* s = L().Get(*this);
  return s && Loader::Done(L().StatusOf(*s));
}

AssetStatus AssetHandle::Status() const {
  const Slot* s = L().Get(*this);
  return s ? L().StatusOf(*s) : AssetStatus::None;
}

// An instance's text lives in its slot, which moves when more handles are made; copy it to keep
// it.
const std::string& AssetHandle::Error() const {
  const Slot* s = L().Get(*this);
  if (!s) return kNoError;
  if (s->isInstance) return s->instanceError;
  return s->entry ? s->entry->value.error : kNoError;
}

const std::vector<std::string>& AssetHandle::Problems() const {
  static const std::vector<std::string> kNone;
  const Slot* s = L().Get(*this);
  if (!s || s->isInstance || !s->entry) return kNone;
  return s->entry->value.problems;
}

const AssetRef& AssetHandle::Ref() const {
  const Slot* s = L().Get(*this);
  if (!s) return kNoRef;
  // An instance answers with the reference of its template.
  if (s->isInstance) return s->templateHandle.Ref();
  return s->entry ? s->entry->ref : kNoRef;
}

void AssetHandle::Completed(std::function<void(const AssetHandle&)> fn) { L().AddCallback(*this, std::move(fn)); }

const void* AssetHandle::ResultOf(std::type_index type) const {
  const Slot* s = L().Get(*this);
  if (!s) return nullptr;
  if (s->isInstance) return type == typeid(GameObject) ? s->instance.Get() : nullptr;
  // The type must match exactly; asking for a base class, or for the wrong kind, gives null just
  // like an unfinished load.
  if (!s->entry || s->entry->status != AssetStatus::Succeeded || s->entry->value.type != type) return nullptr;
  return s->entry->value.value.get();
}

// The shared pointer keeps the value alive after the handle is released and the entry dropped.
// Instances give null here.
std::shared_ptr<const void> AssetHandle::SharedResultOf(std::type_index type) const {
  const Slot* s = L().Get(*this);
  if (!s || s->isInstance || !s->entry || s->entry->status != AssetStatus::Succeeded || s->entry->value.type != type)
    return nullptr;
  return s->entry->value.value;
}

GameObject* AssetHandle::Instance() const {
  const Slot* s = L().Get(*this);
  return s && s->isInstance ? s->instance.Get() : nullptr;
}

void AssetHandle::Release() { L().Release(*this); }

// --- Assets ----------------------------------------------------------------------------------------

namespace Assets {

const std::string& Root() { return AssetFolder::Root(); }
// Entries are found by kind and path alone, so an asset already loaded keeps its content from the
// old root until its last handle is released.
void SetRoot(std::string root) { AssetFolder::SetRoot(std::move(root)); }
std::string FullPath(const std::string& path) { return AssetFolder::FullPath(path); }

AssetKind RegisterKind(AssetKindInfo info) { return L().Register(std::move(info)); }
const AssetKindInfo* FindKind(AssetKind kind) { return L().Find(kind); }
bool KindForFile(const std::string& path, AssetKind* kind) { return L().KindFor(path, kind); }

AssetHandle LoadAsync(const AssetRef& ref) {
  EnsureSubsystem();
  return L().Load(ref, false);
}

// The entry is done when this returns, but a callback added to the handle still waits for a pump.
AssetHandle LoadNow(const AssetRef& ref) { return L().Load(ref, true); }

// Replaces an earlier list for the same template. A template already loaded keeps the dependencies
// it has; the new list counts from its next load.
void RegisterTemplateAssets(std::string templateName, std::vector<AssetRef> assets) {
  L().templateAssets_[std::move(templateName)] = std::move(assets);
}

void ClearTemplateAssets() { L().templateAssets_.clear(); }

// The pointer is into the registered map: registering the template again changes what it shows,
// and ClearTemplateAssets ends it.
const std::vector<AssetRef>* TemplateAssets(std::string_view templateName) {
  auto it = L().templateAssets_.find(templateName);
  return it == L().templateAssets_.end() ? nullptr : &it->second;
}

AssetHandle InstantiateAsync(std::string_view templateName, Transform* parent) {
  EnsureSubsystem();
  return L().InstantiateAsync(templateName, parent);
}

GameObject* Instantiate(const AssetHandle& templateHandle, Transform* parent) {
  return L().InstantiateFrom(templateHandle, parent);
}

// Returns false, and destroys nothing, for null or for an object without the releaser component.
bool ReleaseInstance(GameObject* instance) {
  if (!instance || !instance->GetComponent<InstanceReleaser>()) return false;
  instance->world().Destroy(instance);
  return true;
}

void Pump() { L().Pump(); }
void SetFrameLockedLoading(bool on) { L().frameLocked_ = on; }
bool WaitAll(double timeoutSeconds) { return L().WaitAll(timeoutSeconds); }
// Counts every entry that is held, those still loading or failed included.
size_t LoadedCount() { return L().entries_.size(); }
// Likewise true as soon as a load has been asked for; use a handle's status to learn whether it
// succeeded.
bool IsLoaded(const AssetRef& ref) { return L().entries_.count(Loader::Key(ref)) > 0; }
void Shutdown() { L().Shutdown(); }

}  // namespace Assets

}  // namespace platform
