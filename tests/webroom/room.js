// The web room plays a published hand of Hearts, one card per "next" command
// from its server (server.py), and reports what happened there as the test
// table does: "viewport W H", "ready X Y W H" (the trick area in page pixels),
// "area X Y W H" after a resize, "rest CODE SEAT", "gathered N", "done".
//
// index.html?plays=2C+3C+4C+AC+...&leader=W&slide=250&gather=800&fade=400
"use strict";

const SEATS = ["N", "E", "S", "W"];
const RANKS = "23456789TJQKA";
// Where each seat's card rests in the trick area, and where it slides in from.
const REST = { N: [138, 10], E: [246, 112], S: [138, 213], W: [30, 112] };
const FROM = { N: [138, -260], E: [520, 112], S: [138, 480], W: [-330, 112] };

const query = new URLSearchParams(location.search);
const number = (name, fallback) => {
  const value = Number(query.get(name));
  return query.has(name) && Number.isFinite(value) && value >= 0 ? value : fallback;
};
const pace = { slide: number("slide", 250), gather: number("gather", 800), fade: number("fade", 400) };

// "10h", "Th", "QS" -> "TH"; null for anything that is no card.
function cardCode(text) {
  const code = text.toUpperCase().replace(/^10/, "T");
  return /^[2-9TJQKA][SHDC]$/.test(code) ? code : null;
}

const plays = (query.get("plays") || "").split(/[\s,]+/).filter(Boolean).map(cardCode);
const firstLeader = SEATS.indexOf((query.get("leader") || "W").toUpperCase());
const trick = document.getElementById("trick");
const status = document.getElementById("status");

function report(line) {
  return fetch("/event", { method: "POST", body: line }).catch(() => {});
}
function areaLine() {
  const r = trick.getBoundingClientRect();
  return `${Math.round(r.left)} ${Math.round(r.top)} ${Math.round(r.width)} ${Math.round(r.height)}`;
}

let played = 0;     // cards of the hand on the table so far
let leader = firstLeader;
let onTable = [];   // this trick's cards: {code, seat, element}
let wanted = 0;     // "next" commands not yet carried out
let busy = false;   // a card sliding or a trick being gathered

function setTurn(seat) {
  for (const s of SEATS) document.getElementById(`seat-${s}`).classList.toggle("turn", s === seat);
}

// The winner of a trick in Hearts: the highest card of the suit led.
function winnerOf(cards) {
  const suit = cards[0].code[1];
  return cards.filter(c => c.code[1] === suit)
    .reduce((best, c) => (RANKS.indexOf(c.code[0]) > RANKS.indexOf(best.code[0]) ? c : best)).seat;
}

function place([x, y]) {
  return `translate(${x}px, ${y}px)`;
}

async function playCard() {
  const code = plays[played];
  const seat = SEATS[(leader + onTable.length) % 4];
  const card = document.createElement("img");
  card.className = "card";
  card.alt = code;
  card.src = `cards/${code}.svg`;
  await card.decode().catch(() => {});
  trick.append(card);
  onTable.push({ code, seat, element: card });
  played++;
  await card.animate([{ transform: place(FROM[seat]) }, { transform: place(REST[seat]) }],
    { duration: pace.slide, easing: "ease-out", fill: "forwards" }).finished;
  await report(`rest ${code} ${seat}`);
  if (onTable.length < 4) {
    setTurn(SEATS[(leader + onTable.length) % 4]);
    return;
  }
  const winner = winnerOf(onTable);
  setTurn(winner);
  await new Promise(resolve => setTimeout(resolve, pace.gather));
  await Promise.all(onTable.map(c => c.element.animate([{ opacity: 1 }, { opacity: 0 }],
    { duration: pace.fade, fill: "forwards" }).finished));
  onTable.forEach(c => c.element.remove());
  onTable = [];
  leader = SEATS.indexOf(winner);
  await report(`gathered ${played / 4}`);
  if (played === plays.length) {
    status.textContent = "Hand over";
    await report("done");
  }
}

async function carryOut() {
  if (busy) return;
  busy = true;
  while (wanted > 0 && played < plays.length) {
    wanted--;
    await playCard();
  }
  wanted = 0;
  busy = false;
}

function again() {
  if (busy || played < plays.length) return;
  played = 0;
  leader = firstLeader;
  status.textContent = "";
  setTurn(SEATS[leader]);
}

// Commands, one per answer of the server; an empty answer asks again.
async function listen() {
  for (;;) {
    let command = "";
    try {
      command = (await (await fetch("/command")).text()).trim();
    } catch {
      await new Promise(resolve => setTimeout(resolve, 500));
    }
    if (command === "next") {
      wanted++;
      carryOut();
    } else if (command === "again") {
      again();
    }
  }
}

// The clock beside the table ticks every second, all the time.
function tick() {
  document.getElementById("clock").textContent = new Date().toTimeString().slice(0, 8);
  setTimeout(tick, 1000 - (Date.now() % 1000));
}

async function start() {
  if (plays.length % 4 !== 0 || plays.includes(null) || new Set(plays).size !== plays.length || firstLeader < 0) {
    status.textContent = "No hand: plays= wants whole tricks of distinct cards, leader= N, E, S or W";
    await report("error bad hand");
    return;
  }
  tick();
  setTurn(SEATS[leader]);
  addEventListener("resize", () => {
    status.textContent = `Trick area: ${areaLine()}`;
    report(`area ${areaLine()}`);
  });
  await report(`viewport ${innerWidth} ${innerHeight}`);
  await report(`ready ${areaLine()}`);
  status.textContent = `Trick area: ${areaLine()}`;
  listen();
}

start();
