// Runs in every page of the browser widget before the page's own scripts. It gives each
// OBJECT element with a "clsid:" class identifier its native control: the host creates the
// control, and the element gets the control's properties and methods, whose reads, writes
// and calls reach the control at once. The element's place on screen is reported back so
// that the control's face covers it. The control's events run the page's handlers for the
// element: a function named "<id>_<event>", the body of <script for="<id>" event="<event>">
// (which the browser itself never runs) and the functions given to element.attachEvent.
(function () {
  'use strict';
  var ask = window.prompt;
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var defineProperty = Object.defineProperty;
  var mark = '\u0001vellumo-host\u0001';
  var documentToken = Math.random().toString(36).slice(2) + Date.now().toString(36);
  var hosted = [];
  var lastLayout = '';
  var listeners = {};  // handle -> event name in lower case -> functions

  function send(message) {
    message.doc = documentToken;
    var reply = ask.call(window, mark + stringify(message), '');
    return reply ? parse(reply) : {};
  }

  function elementOf(handle) {
    for (var i = 0; i < hosted.length; i++)
      if (hosted[i].__vellumoHandle === handle) return hosted[i];
    return null;
  }

  function toNative(value) {
    if (value === window) return {'$window': true};
    if (value && typeof value === 'object' && value.__vellumoHandle) return {'$control': value.__vellumoHandle};
    if (value === undefined || typeof value === 'function' || (value !== null && typeof value === 'object'))
      return null;
    return value;
  }

  function fromNative(value) {
    if (value && typeof value === 'object') {
      if (value['$window']) return window;
      if (value['$control']) return elementOf(value['$control']);
      return null;
    }
    return value;
  }

  function answer(reply) {
    if (reply.error !== undefined) {
      var error = new Error(reply.error);
      error.number = reply.number;
      throw error;
    }
    return fromNative(reply.value);
  }

  function memberNames(name) {
    var lower = name.toLowerCase();
    return lower === name ? [name] : [name, lower];
  }

  function addProperty(element, handle, name) {
    memberNames(name).forEach(function (key) {
      if (key in element) return;  // the element's own members come first
      defineProperty(element, key, {
        configurable: true, enumerable: true,
        get: function () { return answer(send({op: 'get', handle: handle, name: name})); },
        set: function (v) { answer(send({op: 'put', handle: handle, name: name, value: toNative(v)})); }
      });
    });
  }

  function addMethod(element, handle, name) {
    memberNames(name).forEach(function (key) {
      if (key in element) return;
      defineProperty(element, key, {
        configurable: true,
        value: function () {
          var args = Array.prototype.map.call(arguments, toNative);
          return answer(send({op: 'call', handle: handle, name: name, args: args}));
        }
      });
    });
  }

  function eventName(text) {
    return String(text).trim().replace(/\(\s*\)$/, '').toLowerCase();
  }

  // attachEvent and detachEvent of the control's declared events; "on" in front is accepted.
  function addEventMethods(element, handle, declared) {
    var names = declared.map(eventName);
    listeners[handle] = {};
    function known(name) {
      var lower = eventName(name);
      if (names.indexOf(lower) < 0 && lower.indexOf('on') === 0) lower = lower.slice(2);
      return names.indexOf(lower) < 0 ? null : lower;
    }
    if (!('attachEvent' in element))
      defineProperty(element, 'attachEvent', {configurable: true, value: function (name, handler) {
        var lower = known(name);
        if (!lower || typeof handler !== 'function') return false;
        (listeners[handle][lower] = listeners[handle][lower] || []).push(handler);
        return true;
      }});
    if (!('detachEvent' in element))
      defineProperty(element, 'detachEvent', {configurable: true, value: function (name, handler) {
        var list = listeners[handle][known(name)] || [];
        var at = list.indexOf(handler);
        if (at >= 0) list.splice(at, 1);
      }});
  }

  function handlersOf(element, handle, name) {
    var lower = eventName(name);
    var found = [];
    var id = element.id;
    if (id && typeof window[id + '_' + name] === 'function') found.push(window[id + '_' + name]);
    var scripts = document.getElementsByTagName('script');
    for (var i = 0; id && i < scripts.length; i++) {
      var script = scripts[i];
      if ((script.getAttribute('for') || '').trim() !== id) continue;
      if (eventName(script.getAttribute('event') || '') !== lower) continue;
      try {
        found.push(new Function(script.text));
      } catch (error) {
        console.error(error);
      }
    }
    return found.concat((listeners[handle] || {})[lower] || []);
  }

  // Called by the host when the control raises an event; one failing handler does not keep
  // the others from running.
  defineProperty(window, '__vellumoRaise', {value: function (handle, name) {
    var element = elementOf(handle);
    if (!element) return;
    handlersOf(element, handle, name).forEach(function (handler) {
      try {
        handler.call(element);
      } catch (error) {
        console.error(error);
      }
    });
  }});

  function host(element) {
    if (element.__vellumoHandle !== undefined) return;
    var classid = element.getAttribute('classid');
    if (!classid || !/^clsid:/i.test(classid)) return;
    var reply = send({op: 'create', id: element.id || '', classid: classid});
    var handle = reply.handle || 0;
    defineProperty(element, '__vellumoHandle', {value: handle});
    if (!handle) return;
    (reply.properties || []).forEach(function (name) { addProperty(element, handle, name); });
    (reply.methods || []).forEach(function (name) { addMethod(element, handle, name); });
    if (reply.events) addEventMethods(element, handle, reply.events);
    if (getComputedStyle(element).display === 'inline') element.style.display = 'inline-block';
    if (!element.hasAttribute('width')) element.style.width = reply.width + 'px';
    if (!element.hasAttribute('height')) element.style.height = reply.height + 'px';
    hosted.push(element);
    layout();
  }

  function scan(node) {
    if (node.nodeType !== 1) return;
    if (node.tagName === 'OBJECT') host(node);
    var inner = node.getElementsByTagName ? node.getElementsByTagName('object') : [];
    for (var i = 0; i < inner.length; i++) host(inner[i]);
  }

  function layout() {
    if (!hosted.length) return;
    var rects = hosted.map(function (element) {
      var r = element.getBoundingClientRect();
      var shown = element.isConnected && r.width > 0 && r.height > 0 &&
          getComputedStyle(element).visibility !== 'hidden';
      return {handle: element.__vellumoHandle, x: r.left, y: r.top, w: r.width, h: r.height, shown: shown};
    });
    var root = document.documentElement;
    var message = {op: 'layout', rects: rects,
                   viewWidth: root ? root.clientWidth : window.innerWidth,
                   viewHeight: root ? root.clientHeight : window.innerHeight};
    var text = stringify(message);
    if (text === lastLayout) return;
    lastLayout = text;
    send(message);
  }

  new MutationObserver(function (records) {
    records.forEach(function (record) { record.addedNodes.forEach(scan); });
    layout();
  }).observe(document, {childList: true, subtree: true, attributes: true});
  window.addEventListener('scroll', layout, true);
  window.addEventListener('resize', layout);
  window.addEventListener('load', layout);
  setInterval(layout, 250);
  send({op: 'hello'});
})();
